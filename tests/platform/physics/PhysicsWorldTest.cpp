/*
 * Runs small scenes through the physics world and checks contact events, forces, spatial queries
 * and colliders loaded from scene files. A typical test builds objects with makeBox and makeBall,
 * advances time, then compares positions or the lines ContactLog wrote. Time advances in two ways:
 * whole engine frames through TestWorld, or physicsStep called directly where the exact step
 * length matters. ContactLog's lists are static and shared by every instance, so the fixture
 * empties them before each test. Expected log lines also fix the order of delivery, with the
 * object created first hearing first.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsTestKit.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TerrainCollider.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Each test gets its own TestWorld and so its own bodies and colliders; only the static contact
// lists outlive a test.
struct Physics : ::testing::Test {
    void SetUp() override {
        // Both lists must be emptied together, because tests match an entry in collisions to the
        // log line at the same index.
        ContactLog::log.clear();
        ContactLog::collisions.clear();
    }
    PhysicsWorld& physics() { return PhysicsWorld::of(*world); }
    TestWorld world;
};

using Log = std::vector<std::string>;

// ---------------------------------------------------------------- contacts

TEST_F(Physics, FallingBallLandsOnFloorAndReportsCollisionEnterOnce) {
    Object* floor = makeBox(*world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->addComponent<ContactLog>();
    Object* ball = makeBall(*world, "Ball", {0, 3, 0}, 0.5f);
    ball->addComponent<ContactLog>();

    world->runSeconds(3.0);

    // The floor is 1 thick and centred at -0.5, so its top is at y = 0 and a resting ball of
    // radius 0.5 has its centre at 0.5.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(ContactLog::log, (Log{"Floor collision-enter Ball", "Ball collision-enter Floor"}));
    ASSERT_EQ(ContactLog::collisions.size(), 2u);
    // Index 1 is the ball's own report, since the log above shows the floor hearing first. Normal,
    // velocity and impulse are given from the receiver's side, hence all point up here.
    const Collision& seenByBall = ContactLog::collisions[1];
    EXPECT_EQ(seenByBall.object, floor);
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1.0f, 1e-3f);
    // A fall of 2.5 units ends at about sqrt(2 * 9.81 * 2.5) = 7 units per second, so 5 leaves
    // room for step error.
    EXPECT_GT(seenByBall.relativeVelocity.y, 5.0f);  // the floor comes up at the falling ball
    EXPECT_GT(seenByBall.impulse.y, 0.0f);

    // Lifting the ball by its transform breaks the contact without any bounce, and three frames
    // are too short for it to fall back and add a second enter.
    ball->transform().setPosition({0, 5, 0});
    world->runFrames(3);
    EXPECT_EQ(ContactLog::log, (Log{"Floor collision-enter Ball", "Ball collision-enter Floor",
                                    "Floor collision-exit Ball", "Ball collision-exit Floor"}));
}

// The collider is already in the world as a static one when the body arrives, so it has to be
// handed over to the body, and handed back when the body is disabled.
TEST_F(Physics, BodyAddedAfterItsColliderCarriesItAndLeavesItStaticWhenDisabled) {
    Object* crate = makeBox(*world, "Crate", {0, 10, 0}, {1, 1, 1});
    auto* body = crate->addComponent<Rigidbody>();
    EXPECT_EQ(crate->getComponent<BoxCollider>()->attachedRigidbody(), body);
    world->runSeconds(0.5);
    float fallen = crate->transform().position().y;
    // Half a second of free fall covers about 0.5 * 9.81 * 0.25 = 1.23 units, which puts the crate
    // near 8.8.
    EXPECT_LT(fallen, 9.0f);

    body->setEnabled(false);
    world->runSeconds(0.5);
    // Exact equality is intended: with its body disabled the crate must not drift at all.
    EXPECT_EQ(crate->transform().position().y, fallen);
    EXPECT_EQ(crate->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // The ray shows that the collider is still in the world and sits where the crate stopped, not
    // where it was created; its top face is half a unit above the centre.
    ASSERT_TRUE(physics().raycast({0, 20, 0}, {0, -1, 0}, 30.0f, hit));
    EXPECT_NEAR(hit.point.y, fallen + 0.5f, 1e-3f);
}

// Neither object is moved by forces here, so the events come purely from the overlap of a
// kinematic trigger with a static box.
TEST_F(Physics, KinematicTriggerPassingStaticBoxEntersThenExitsOnce) {
    makeBox(*world, "Rock", {0, 0, 0}, {1, 1, 1})->addComponent<ContactLog>();
    Object* sweep = makeBall(*world, "Sweep", {-3, 0, 0}, 0.5f, /*kinematic=*/true, /*trigger=*/true);
    sweep->addComponent<ContactLog>();

    std::vector<float> enteredAt;
    for (int frame = 0; frame < 120; ++frame) {
        // 120 moves of 0.05 carry the ball from x = -3 to x = 3, right through the rock and clear
        // of it on the other side.
        sweep->transform().translate({0.05f, 0, 0}, true);
        size_t before = ContactLog::log.size();
        world->runFrame();
        // Two lines arrive per event, one from each object, but a frame is noted once. Two entries
        // therefore mean one frame of entering and one of leaving.
        if (ContactLog::log.size() > before) enteredAt.push_back(sweep->transform().position().x);
    }

    EXPECT_EQ(ContactLog::log, (Log{"Rock trigger-enter Sweep", "Sweep trigger-enter Rock",
                                    "Rock trigger-exit Sweep", "Sweep trigger-exit Rock"}));
    ASSERT_EQ(enteredAt.size(), 2u);
    // Ball radius 0.5 plus half the rock's width 0.5 gives a centre distance of 1. The tolerance
    // of 0.1 allows two frames of travel.
    EXPECT_NEAR(enteredAt[0], -1.0f, 0.1f);  // surfaces meet at x = -1
    EXPECT_NEAR(enteredAt[1], 1.0f, 0.1f);
}

TEST_F(Physics, DisabledColliderGetsNoExitAndEntersAgainWhenBack) {
    makeBox(*world, "Zone", {0, 0, 0}, {4, 4, 4}, true)->addComponent<ContactLog>();
    Object* probe = makeBall(*world, "Probe", {0, 0, 0}, 0.5f, true);
    world->runFrames(3);
    ASSERT_EQ(ContactLog::log, Log{"Zone trigger-enter Probe"});

    // Disabling ends the overlap silently: the zone hears no exit, and the pair is forgotten, so
    // enabling the collider again counts as a fresh enter.
    probe->getComponent<SphereCollider>()->setEnabled(false);
    world->runFrames(3);
    probe->getComponent<SphereCollider>()->setEnabled(true);
    world->runFrames(3);

    EXPECT_EQ(ContactLog::log, (Log{"Zone trigger-enter Probe", "Zone trigger-enter Probe"}));
}

struct DestroyCase {
    const char* name;
    bool immediately;
};

// Runs the same scene with the visitor destroyed at the end of the frame and with it destroyed
// inside the handler, while contacts are still being delivered.
class DestroyInHandler : public Physics, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInHandler, HandlerThatDestroysTheOtherObjectLeavesNoTraceNextFrame) {
    auto* zone = makeBox(*world, "Zone", {0, 0, 0}, {4, 4, 4}, true)->addComponent<ContactLog>();
    zone->destroyOther = true;
    // ContactLog writes its line before it destroys the other object, so the zone's enter is
    // logged in both cases.
    zone->immediately = GetParam().immediately;
    // Two visitors arrive in the same step; the second enter comes after the first one's destruction.
    makeBall(*world, "Visitor", {1, 0, 0}, 0.5f, true)->addComponent<ContactLog>();
    makeBall(*world, "Visitor", {-1, 0, 0}, 0.5f, true)->addComponent<ContactLog>();

    world->runFrames(2);  // the first physics step runs in the second frame
    // One more frame gives a stale contact or collider of a destroyed visitor the chance to show
    // up.
    world->runFrame();

    // Both visitors share one name, so a null result means that neither is left.
    EXPECT_EQ(world->find("Visitor"), nullptr);
    EXPECT_EQ(ContactLog::log.front(), "Zone trigger-enter Visitor");
    // A deferred destruction leaves the visitor there for the rest of the step, so it hears its enter too.
    int visitorHeard = 0;
    for (auto& line : ContactLog::log) visitorHeard += line == "Visitor trigger-enter Zone";
    // The zone hears first. Destroyed at once, a visitor is gone before its own turn and logs
    // nothing; destroyed later, each of the two still logs its enter.
    EXPECT_EQ(visitorHeard, GetParam().immediately ? 0 : 2);
    // Only the zone itself may remain, which shows that the visitors' colliders have left the
    // query structures as well.
    EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 3.0f).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Physics, DestroyInHandler,
                         ::testing::Values(DestroyCase{"AtEndOfFrame", false}, DestroyCase{"AtOnce", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, IgnoredPairPassesThroughAndReportsNothing) {
    Object* floor = makeBox(*world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    Object* ball = makeBall(*world, "Ball", {0, 2, 0}, 0.5f);
    ball->addComponent<ContactLog>();
    auto& ballCollider = *ball->getComponent<SphereCollider>();
    auto& floorCollider = *floor->getComponent<BoxCollider>();
    physics().ignoreCollision(ballCollider, floorCollider);

    world->runSeconds(1.5);

    // The pair is asked for in the opposite order from the one it was set in, because ignoring
    // holds for both directions.
    EXPECT_TRUE(physics().collisionIgnored(floorCollider, ballCollider));
    // Free fall from 2 for 1.5 seconds ends near 2 - 11 = -9, far below the floor.
    EXPECT_LT(ball->transform().position().y, -2.0f);
    EXPECT_TRUE(ContactLog::log.empty());
}

TEST_F(Physics, RestoredPairCollidesAgain) {
    Object* floor = makeBox(*world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    Object* ball = makeBall(*world, "Ball", {0, 0.5f, 0}, 0.5f);
    auto& ballCollider = *ball->getComponent<SphereCollider>();
    auto& floorCollider = *floor->getComponent<BoxCollider>();
    physics().ignoreCollision(ballCollider, floorCollider);
    // Passing false lifts the ignore again, before any step has run with it.
    physics().ignoreCollision(ballCollider, floorCollider, false);

    world->runSeconds(1.0);

    // The ball starts at its resting height, so an ignore still in force would show as a drop of
    // almost 5 units in this second.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

// ---------------------------------------------------------------- forces

struct ForceCase {
    const char* name;
    ForceMode mode;
    // Impulse divides by mass, 4 / 2 = 2. VelocityChange takes the push as it is, 4. Force uses
    // mass and time, 4 / 2 * 0.02 = 0.04. Acceleration uses time alone, 4 * 0.02 = 0.08.
    float expectedSpeed;  // after one 0.02 s step, with mass 2 and a push of 4 along X
};

class Forces : public Physics, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, OnePushGivesTheExpectedVelocity) {
    auto* body = makeBall(*world, "Ball", {0, 10, 0}, 0.5f)->getComponent<Rigidbody>();
    body->mass = 2.0f;
    body->useGravity = false;
    body->addForce({4, 0, 0}, GetParam().mode);
    // Stepping directly fixes the step at 0.02 s, on which the Force and Acceleration results
    // depend; gravity is off so that only the push counts.
    physics().physicsStep(0.02f);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
    physics().physicsStep(0.02f);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);  // one-shot: no further push
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Forces,
                         ::testing::Values(ForceCase{"Impulse", ForceMode::Impulse, 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f},
                                           ForceCase{"Force", ForceMode::Force, 0.04f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.08f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, GravityPullsAndKinematicBodiesStayPut) {
    Object* falling = makeBall(*world, "Falling", {0, 100, 0}, 0.5f);
    Object* held = makeBall(*world, "Held", {5, 100, 0}, 0.5f, /*kinematic=*/true);
    // 50 steps of 0.02 s make exactly one second, so the speed should equal the gravity constant.
    for (int i = 0; i < 50; ++i) physics().physicsStep(0.02f);
    EXPECT_NEAR(falling->getComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    // Stepwise integration does not match 0.5 * g * t * t exactly. Updating speed before position,
    // for instance, falls about 9.81 * 0.02 / 2 = 0.1 further, which the tolerance covers.
    EXPECT_NEAR(falling->transform().position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(held->transform().position(), glm::vec3(5, 100, 0));
}

// ---------------------------------------------------------------- queries

TEST_F(Physics, RaycastAndLinecastReportPointNormalAndDistance) {
    makeBox(*world, "Wall", {0, 0, 10}, {2, 2, 2});
    makeBox(*world, "Mist", {0, 0, 5}, {2, 2, 2}, true);
    world->runFrames(2);
    RaycastHit hit;

    // The direction has length 2, yet the distance comes back as 9 world units, so it is
    // normalised first. The ray passes through Mist because raycasts skip triggers unless told
    // otherwise.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 2}, 100.0f, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.object->name(), "Mist");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    // 8.5 ends half a unit short of the wall's near face at z = 9, and Mist on the way still does
    // not count.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 8.5f, hit));
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 8.5f}, hit));
    // This segment runs down through the wall, whose top face is at y = 1.
    ASSERT_TRUE(physics().linecast({0, 3, 10}, {0, -3, 10}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(Physics, RaycastHitsTheRightColliderOfABodyWithSeveral) {
    Object* body = makeBall(*world, "Body", {0, 0, 0}, 0.5f, true);
    // The arm has a collider but no body of its own, so it becomes part of its parent's body.
    Object* arm = world->createObject("Arm", body);
    arm->transform().setLocalPosition({3, 0, 0});
    arm->addComponent<BoxCollider>();
    world->runFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({3, 5, 0}, {0, -1, 0}, 10.0f, hit));
    // The hit names the object that owns the collider struck, while the rigidbody is the one on
    // the parent.
    EXPECT_EQ(hit.object, arm);
    EXPECT_EQ(hit.rigidbody, body->getComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(Physics, OverlapSphereListsCollidersOnceInCreationOrderUpToTheRadius) {
    // Created far to near, so creation order differs from distance order.
    makeBox(*world, "Outside", {5.6f, 0, 0}, {1, 1, 1});  // nearest face at 5.1
    makeBox(*world, "Edge", {0, 0, 5.4f}, {1, 1, 1});     // nearest face at 4.9
    makeBall(*world, "Trigger", {0, 3, 0}, 0.5f, true, true);
    makeBox(*world, "Centre", {0, 0, 0}, {1, 1, 1});
    world->runFrames(2);

    auto names = [](const std::vector<Collider*>& list) {
        std::vector<std::string> out;
        for (Collider* c : list) out.push_back(c->object().name());
        return out;
    };
    // Unlike raycasts, overlap queries include triggers by default. Edge is in at 4.9 and Outside
    // is left out at 5.1.
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 5.0f)), (Log{"Edge", "Trigger", "Centre"}));
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 5.0f, QueryTriggers::Ignore)),
              (Log{"Edge", "Centre"}));
    // Growing the radius to 5.2 takes in Outside, which comes first because it was created first,
    // although it is the farthest.
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 5.2f)), (Log{"Outside", "Edge", "Trigger", "Centre"}));
}

// Asked of one collider, the sphere test agrees with the overlap list, over a field of spheres
// swept across boxes, a ball body, a trigger, a walker, a two-part body and the ground.
TEST_F(Physics, TouchesSphereAgreesWithTheOverlapList) {
    makeBox(*world, "Box", {0, 0, 0}, {1, 1, 1});
    makeBox(*world, "Slab", {3, 0, 0}, {2, 0.2f, 1});
    makeBall(*world, "Ball", {-3, 0, 0}, 0.5f, true);
    makeBox(*world, "Trigger", {0, 0, 3}, {1, 1, 1}, true);
    Object* walker = world->createObject("Walker");
    // The walker stays inactive until its centre is set, so its shape enters the world with the
    // final offset.
    walker->setActive(false);
    walker->transform().setPosition({0, 0, -3});
    walker->addComponent<CharacterMover>()->center = {0, 1, 0};
    walker->setActive(true);
    Object* pair = makeBall(*world, "Pair", {3, 0, 3}, 0.4f, true);
    Object* part = world->createObject("PairPart");
    part->transform().setParent(&pair->transform());
    part->transform().setLocalPosition({1, 0, 0});
    part->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Object* ground = world->createObject("Ground");
    ground->setActive(false);
    ground->transform().setPosition({-6, -1.5f, -6});
    auto* terrain = ground->addComponent<TerrainCollider>();
    terrain->size = {12, 1, 12};
    terrain->resolution = 9;
    ground->setActive(true);
    world->runFrames(2);

    std::vector<Collider*> all;
    for (Collider* c : world->findComponents<Collider>()) all.push_back(c);
    // The eight are Box, Slab, Ball, Trigger, the walker's mover, the two parts of Pair, and the
    // ground. A miscount would mean that some kind of collider goes untested.
    ASSERT_EQ(all.size(), 8u);
    int touches = 0;
    for (float x = -5; x <= 5; x += 0.5f)
        for (float z = -5; z <= 5; z += 0.5f)
            for (float radius : {0.3f, 1.2f})
                for (QueryTriggers triggers : {QueryTriggers::Collide, QueryTriggers::Ignore}) {
                    // Height rises with x from -1.75 to 0.75, so the spheres meet the shapes at
                    // different levels instead of in one flat plane.
                    const glm::vec3 centre(x, 0.25f * x - 0.5f, z);
                    const std::vector<Collider*> listed = physics().overlapSphere(centre, radius, triggers);
                    for (Collider* c : all) {
                        const bool inList = std::find(listed.begin(), listed.end(), c) != listed.end();
                        ASSERT_EQ(physics().touchesSphere(*c, centre, radius, triggers), inList)
                            << c->object().name() << " at " << x << ", " << z << " r " << radius;
                        touches += inList;
                    }
                }
    // Guards against an empty agreement, in which both queries find nothing anywhere.
    EXPECT_GT(touches, 500);
}

// ---------------------------------------------------------------- scene data

TEST_F(Physics, SceneFilesSetBodyAndColliderFields) {
    // A second world with its own scene list is used here; the fixture's world stays idle.
    TestWorld scene({"Yard"});
    scene.writeScene("Yard", R"J({"objects": [
        {"name": "Ground", "components": [{"type": "TerrainCollider", "size": [20, 4, 20], "resolution": 3,
                                           "heights": [0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5]}]},
        {"name": "Ball", "position": [15, 5, 15], "components": [
            {"type": "Rigidbody", "mass": 3, "constraints": "FreezeRotation"},
            {"type": "SphereCollider", "radius": 0.25, "material": "Player", "center": [0, 0.25, 0]}]}
    ]})J");
    // The scene must be written before it is loaded. Heights in it are fractions of the terrain's
    // 4 units, so 0.5 means 2, and only the corner sample at the origin is lower.
    scene->loadSceneNow("Yard");
    Object* ball = scene->find("Ball");
    ASSERT_NE(ball, nullptr);
    auto* body = ball->getComponent<Rigidbody>();
    auto* collider = ball->getComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(body->mass, 3.0f);
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_EQ(collider->material, "Player");
    EXPECT_EQ(collider->attachedRigidbody(), body);

    scene->runSeconds(2.0);

    // The ball rests on a flat cell 0.5 of 4 units high; its centre sits 0.25 above its origin.
    EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.03f);
}

}  // namespace
}  // namespace vel::test
