#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsTestKit.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/TerrainCollider.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr float kSkin = 0.08f;

struct Mover : ::testing::Test {
    void SetUp() override { ContactLog::log.clear(); }

    // A walker 2 units tall whose feet are at its object's position.
    CharacterMover& makeWalker(glm::vec3 feet) {
        Object* o = world->createObject("Walker");
        o->setActive(false);
        o->transform().setPosition(feet);
        auto* mover = o->addComponent<CharacterMover>();
        mover->center = {0, 1, 0};
        o->setActive(true);
        return *mover;
    }
    Object* makeFloor() { return makeBox(*world, "Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // Moves once per frame; `each` sees the mover after every move.
    template <class F>
    void walk(CharacterMover& m, glm::vec3 step, int frames, F each) {
        for (int i = 0; i < frames; ++i) {
            m.move(step);
            each(i);
            world->runFrame();
        }
    }
    void walk(CharacterMover& m, glm::vec3 step, int frames) {
        walk(m, step, frames, [](int) {});
    }
    glm::vec3 feet(CharacterMover& m) { return m.transform().position(); }

    TestWorld world;
};

TEST_F(Mover, SettlesOnTheFloorSkinWidthAbove) {
    makeFloor();
    CharacterMover& m = makeWalker({0, 1, 0});
    walk(m, {0, -0.1f, 0}, 20);
    EXPECT_NEAR(feet(m).y, kSkin, 0.01f);
    EXPECT_TRUE(m.isGrounded());
    EXPECT_EQ(m.collisionFlags(), CollisionFlags::Below);
}

TEST_F(Mover, SlidesAlongAWallMetAt45Degrees) {
    makeFloor();
    Object* wall = makeBox(*world, "Wall", {0, 1.5f, 4}, {30, 3, 1});
    wall->transform().setEulerAngles({0, 45, 0});
    world->runFrames(2);
    CharacterMover& m = makeWalker({0, kSkin, 0});
    bool sides = false;
    walk(m, {0, -0.1f, 0.1f}, 100, [&](int) { sides |= any(m.collisionFlags() & CollisionFlags::Sides); });

    glm::vec3 normal = wall->transform().forward();  // the wall's face towards the walker is -forward
    float gap = -glm::dot(feet(m) - wall->transform().position(), normal) - 0.5f - m.radius;
    EXPECT_TRUE(sides);
    EXPECT_GE(gap, 0.0f);
    EXPECT_LT(gap, 0.2f);
    EXPECT_LT(feet(m).x, -2.5f);  // along the wall, not stopped dead
    glm::vec3 v = m.velocity();
    glm::vec3 along = glm::normalize(glm::vec3(-1, 0, 1));
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(v.x, 0, v.z)), along), 0.99f);
    EXPECT_NEAR(feet(m).y, kSkin, 0.01f);
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

class Steps : public Mover, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, StepsOntoLowLedgesOnly) {
    makeFloor();
    float h = GetParam().height;
    makeBox(*world, "Step", {0, h / 2, 7}, {6, h, 10});  // front face at z = 2
    world->runFrames(2);
    CharacterMover& m = makeWalker({0, kSkin, 0});
    walk(m, {0, -0.1f, 0.05f}, 100);

    if (GetParam().climbs) {
        EXPECT_GT(feet(m).z, 4.5f);
        EXPECT_NEAR(feet(m).y, h + kSkin, 0.01f);
        EXPECT_TRUE(m.isGrounded());
    } else {
        EXPECT_LT(feet(m).z, 2.0f - m.radius);
        EXPECT_GT(feet(m).z, 2.0f - m.radius - 0.2f);
        EXPECT_NEAR(feet(m).y, kSkin, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Mover, Steps,
                         ::testing::Values(StepCase{"LowStep", 0.3f, true},
                                           StepCase{"HighStep", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mover, AMoverStandingStillIsPushedOutOfAWallMovedOntoIt) {
    makeFloor();
    Object* wall = makeBox(*world, "Wall", {1.3f, 1.0f, 0}, {1, 2, 1});  // near, not touching
    world->runFrames(2);
    CharacterMover& m = makeWalker({0, kSkin, 0});
    walk(m, {0, -0.01f, 0}, 10);
    EXPECT_NEAR(feet(m).x, 0.0f, 1e-4f);  // stood clear, so nothing pushed it

    wall->transform().setPosition({0.7f, 1.0f, 0});  // now 0.3 into the capsule
    world->runFrame();
    walk(m, {0, -0.01f, 0}, 3);
    EXPECT_LT(feet(m).x, -0.29f);
    EXPECT_GE(feet(m).y, -1e-3f);  // out sideways, not into the floor
}

TEST_F(Mover, StaysGroundedWalkingOverHills) {
    Object* ground = world->createObject("Ground");
    ground->setActive(false);
    ground->transform().setPosition({-30, 0, -30});
    auto* terrain = ground->addComponent<TerrainCollider>();
    terrain->size = {60, 10, 60};
    terrain->resolution = 61;
    terrain->seed = 7;
    terrain->hillHeight = 4;
    terrain->hillScale = 15;
    ground->setActive(true);
    world->runFrames(2);

    CharacterMover& m = makeWalker({0, terrain->heightAt(0, 0) + 0.5f, 0});
    int airborne = 0;
    float worstGap = 0.0f;
    walk(m, {0.06f, -0.15f, 0.04f}, 300, [&](int frame) {
        if (frame < 5) return;
        airborne += !m.isGrounded();
        glm::vec3 f = feet(m);
        float gap = f.y - terrain->heightAt(f.x, f.z);
        worstGap = std::max(worstGap, std::abs(gap - kSkin));
        EXPECT_GT(gap, 0.0f) << "frame " << frame;
    });
    EXPECT_EQ(airborne, 0);
    EXPECT_LT(worstGap, 0.4f);  // a round foot on a slope stands a little above the ground under its centre
    EXPECT_GT(feet(m).x, 17.0f);
}

TEST_F(Mover, SetsOffTriggersAndIsSeenByQueries) {
    makeFloor();
    makeBox(*world, "Zone", {0, 1, 3}, {4, 2, 1}, true)->addComponent<ContactLog>();
    CharacterMover& m = makeWalker({0, kSkin, 0});
    m.object().addComponent<ContactLog>();
    world->runFrames(2);

    RaycastHit hit;
    auto& physics = PhysicsWorld::of(*world);
    ASSERT_TRUE(physics.raycast({0, 1, -5}, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.collider, &m);
    EXPECT_NEAR(hit.point.z, -0.5f, 5e-3f);
    EXPECT_EQ(physics.overlapSphere({1.5f, 1.5f, 0}, 1.2f), std::vector<Collider*>{&m});

    walk(m, {0, -0.1f, 0.1f}, 80);

    EXPECT_GT(feet(m).z, 7.0f);  // triggers do not block
    EXPECT_EQ(ContactLog::log,
              (std::vector<std::string>{"Zone trigger-enter Walker", "Walker trigger-enter Zone",
                                        "Zone trigger-exit Walker", "Walker trigger-exit Zone"}));
}

TEST_F(Mover, OtherMoversBlockIt) {
    makeFloor();
    CharacterMover& still = makeWalker({0, kSkin, 3});
    CharacterMover& m = makeWalker({0, kSkin, 0});
    walk(m, {0, -0.1f, 0.1f}, 40);
    EXPECT_NEAR(feet(m).z, 3.0f - 2 * m.radius - kSkin, 0.02f);
    EXPECT_EQ(feet(still).z, 3.0f);
}

// What stands in a walker's way and when it does not, one lane each: a crate in front stops it;
// a crate it has just picked up (made a child of the walker, no frame run since) goes along with
// it; another walker it ignores lets it through, both ways.
TEST_F(Mover, WhatItCarriesOrIgnoresDoesNotBlockIt) {
    makeFloor();
    CharacterMover& blocked = makeWalker({-8, kSkin, 0});
    makeBox(*world, "Crate", {-8, 1, 1.5f}, {1, 2, 0.4f});
    CharacterMover& carrier = makeWalker({0, kSkin, 0});
    Object* carried = makeBox(*world, "Crate", {0, 1, 1.5f}, {1, 2, 0.4f});
    CharacterMover& ignoring = makeWalker({8, kSkin, 0});
    CharacterMover& ignored = makeWalker({8, kSkin, 3});
    world->runFrames(2);
    carried->transform().setParent(&carrier.transform());
    PhysicsWorld::of(*world).ignoreCollision(ignoring, ignored);

    for (CharacterMover* m : {&blocked, &carrier, &ignoring}) m->move({0, 0, 2.0f});
    EXPECT_NEAR(feet(blocked).z, 1.5f - 0.2f - blocked.radius - kSkin, 0.02f);
    EXPECT_NEAR(feet(carrier).z, 2.0f, 1e-4f);
    EXPECT_NEAR(feet(ignoring).z, 2.0f, 1e-4f);
    ignored.move({0, 0, -5.0f});
    EXPECT_NEAR(feet(ignored).z, -2.0f, 1e-4f);
}

// Between steps, rays and overlaps see a mover exactly where its moves left it, whether it went a
// hair's breadth or a stride since Bullet last heard of it.
TEST_F(Mover, QueriesSeeAMoverWhereItsLastMoveLeftIt) {
    makeFloor();
    CharacterMover& m = makeWalker({0, kSkin, 0});
    world->runFrames(2);
    auto& physics = PhysicsWorld::of(*world);
    for (float stride : {0.004f, 0.05f, 0.2f, 0.6f, 2.5f}) {
        SCOPED_TRACE(stride);
        for (int i = 0; i < 4; ++i) {
            m.move({stride, 0.0f, 0.0f});
            const float x = feet(m).x;
            RaycastHit hit;
            ASSERT_TRUE(physics.raycast({x - 5.0f, 1.0f, 0.0f}, {1, 0, 0}, 10.0f, hit));
            EXPECT_EQ(hit.collider, &m);
            EXPECT_NEAR(hit.point.x, x - m.radius, 5e-3f);
            // Just clear of its front, then just inside it.
            EXPECT_TRUE(physics.overlapSphere({x + m.radius + 0.06f, 1.0f, 0.0f}, 0.05f).empty());
            EXPECT_EQ(physics.overlapSphere({x + m.radius - 0.01f, 1.0f, 0.0f}, 0.05f),
                      std::vector<Collider*>{&m});
        }
    }
}

// A ball as tall as the walker's waist is no ledge: step after step up its round side would take
// the walker over it, so it stops in front, at most a step up its side. Asleep or not.
TEST_F(Mover, ABallTallerThanAStepStopsIt) {
    makeFloor();
    float x = -6.0f;             // each case on its own strip of the floor
    for (int rest : {2, 300}) {  // 300 frames: long enough for the ball to fall asleep
        SCOPED_TRACE(rest);
        Object* ball = makeBall(*world, "Ball", {x, 0.5f, 4}, 0.5f);
        world->runFrames(rest);
        CharacterMover& m = makeWalker({x, kSkin, 0});
        x += 12.0f;
        float highest = 0.0f;
        walk(m, {0, -0.1f, 0.05f}, 120, [&](int) { highest = std::max(highest, feet(m).y); });
        const float front = ball->transform().position().z - 0.5f - m.radius;
        EXPECT_GT(feet(m).z, front - 0.05f);
        EXPECT_LT(feet(m).z, front + 0.1f);
        EXPECT_LE(highest, m.stepOffset + 2 * kSkin);
    }
}

// A kinematic body's transform reaches the physics in the step: the mover must meet the body
// where the step put it, not where it was made.
TEST_F(Mover, MeetsAKinematicBodyWhereTheStepPutIt) {
    struct Case {
        const char* name;
        glm::vec3 made;   // the ball's centre when made
        glm::vec3 moved;  // where its transform is set afterwards
    };
    const Case cases[] = {
        {"moved nearer along the path", {0, 1, 8}, {0, 1, 4}},
        {"moved into the path from aside", {5, 1, 4}, {0, 1, 4}},
        {"moved out of the path", {0, 1, 4}, {0, 1, 12}},
    };
    makeFloor();
    float x = -12.0f;  // each case on its own strip of the floor
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 across(x, 0.0f, 0.0f);
        x += 12.0f;
        Object* ball = makeBall(*world, "Ball", c.made + across, 0.5f, true);
        world->runFrames(2);
        ball->transform().setPosition(c.moved + across);
        world->runFrames(2);
        CharacterMover& m = makeWalker(across + glm::vec3(0, kSkin, 0));
        walk(m, {0, -0.1f, 0.05f}, 120);
        const float stop = c.moved.z - 0.5f - m.radius;
        if (c.moved.z < 6.0f) {
            // Against the round ball the skin is kept only roughly.
            EXPECT_LE(feet(m).z, stop + 1e-3f);
            EXPECT_GE(feet(m).z, stop - kSkin - 0.02f);
        } else {
            EXPECT_NEAR(feet(m).z, 6.0f, 1e-3f);  // nothing in the way
        }
    }
}

}  // namespace
}  // namespace vel::test
