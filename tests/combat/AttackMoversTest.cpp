/*
 * Checks over time the components that move attacks and props, stick them to a shooter, push, turn
 * or end them. Most tests build an object from a small JSON template or by hand, set walls and
 * combatants in its way, advance the world and read positions, health and effects. Objects that
 * may end are held by a Handle, which turns false once they are gone. Frame counts are worked out
 * from 60 frames a second, and physics runs in steps of 0.02 s, so changing either rate changes
 * many of the numbers here.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "CombatTestKit.h"
#include "combat/AutoAddForce.h"
#include "combat/AutoSetRotation.h"
#include "combat/BulletChildGetDamageC.h"
#include "combat/BulletSetParentC.h"
#include "combat/BulletShotC.h"
#include "combat/DamageAreaC.h"
#include "combat/DelayBulletMove.h"
#include "combat/DestroyObjectC.h"
#include "combat/Explosion.h"
#include "combat/IgnorePlayerCollisionC.h"
#include "combat/RotateObjectC.h"
#include "combat/UpDownObjectC.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

namespace vel::test {
namespace {

// Builders for the three kinds of moving attack. moverFields is added right after the "type" entry
// and so has to start with a comma, as in , "Speed": 6. carrierFields goes in as it is, without
// one.
struct Movers : ::testing::Test, CombatWorld {
    const Template& shot(const std::string& carrierFields = "", const std::string& moverFields = "") {
        return attackTemplate(carrierFields, R"({"type": "BulletShotC")" + moverFields + "}");
    }
    // Hovering and sticking attacks come with the Spark effect, so tests can count impacts. shot
    // has it only when asked.
    const Template& hover(const std::string& moverFields = "") {
        return attackTemplate(R"("hitEffect": "Spark")", R"({"type": "DelayBulletMove")" + moverFields + "}");
    }
    const Template& sticky(const std::string& moverFields = "") {
        return attackTemplate(R"("hitEffect": "Spark")",
                              R"({"type": "BulletSetParentC")" + moverFields + "}");
    }
    // Follows the handle without a check, so call it only while the object exists.
    static glm::vec3 at(const Handle<Object>& o) { return o->transform().position(); }
};

// The tolerance holds for each axis by itself, not for the distance.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---------------------------------------------------------------- BulletShotC

TEST_F(Movers, ProjectileFliesTwentyUnitsASecondAndEndsAtTheFirstWall) {
    wall({0, 0, 10}, {4, 4, 1});  // its near face at z = 9.5
    wall({0, 0, 12}, {4, 4, 1});
    // A Handle and not a plain pointer, because the bullet is destroyed during the test and its
    // end is read from the handle.
    Handle<Object> bullet(&attack(shot(R"("hitEffect": "Spark")"), {0, 0, 0}, "Player", nullptr)->object());

    engine.runFrames(15);  // a quarter second at 60 frames a second
    ASSERT_TRUE(bullet);
    expectNear(at(bullet), {0, 0, 5});
    EXPECT_TRUE(bullet->getComponent<Rigidbody>()->isKinematic);

    // The position is noted before each frame, so lastZ still holds the last place seen when the
    // bullet is gone. The limit of 60 frames keeps a bullet that never ends from hanging the test.
    float lastZ = 0;
    int frames = 15;
    while (bullet && frames < 60) {
        lastZ = at(bullet).z;
        engine.runFrame();
        ++frames;
    }
    EXPECT_FALSE(bullet);
    EXPECT_GT(lastZ, 8.5f);  // stopped at the first wall's face, within one physics step of flight
    EXPECT_LT(lastZ, 9.6f);
    // A single spark shows that the second wall, right behind the first, was not struck as well.
    ASSERT_EQ(count("Spark"), 1);
    EXPECT_NEAR(engine.findWithTag("Spark")->transform().position().z, lastZ, 0.7f);
}

TEST_F(Movers, AFastProjectileNeverPassesAThinWall) {
    // 90 units a second covers 1.5 units a frame and 1.8 a physics step: far more than the wall is thick.
    struct Case {
        const char* what;
        bool hovering;
        float speed;
        float wallZ;
        // Used as the tag of that object. An empty text means there is none, which the loop tests
        // by its first character.
        const char* between;  // a creature or prop on the path in front of the wall, if any
    } cases[] = {{"shot", false, 90, 7.15f, ""},
                 {"shot past a crate", false, 90, 7.15f, "Crate"},
                 {"shot, wall at a frame boundary", false, 90, 6.0f, ""},
                 {"hovering", true, 90, 7.15f, ""},
                 {"very fast shot", false, 400, 21.3f, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* thin = wall({0, 0, c.wallZ}, {4, 4, 0.3f});
        // Stands one unit in front of the wall and must not stop the bullet: the spark is still
        // expected at the wall.
        Object* crate = *c.between ? wall({0, 0, c.wallZ - 1.0f}, {0.5f, 0.5f, 0.3f}, c.between) : nullptr;
        // The two movers spell this field differently, "speed" and "Speed". The hovering one also
        // gets a delay of 0, so it flies without waiting.
        const std::string speed = std::string(c.hovering ? R"(, "speed": )" : R"(, "Speed": )") +
                                  std::to_string(c.speed) + (c.hovering ? R"(, "delay": 0)" : "");
        Handle<Object> bullet(&attack(c.hovering ? hover(speed) : shot(R"("hitEffect": "Spark")", speed),
                                      {0, 0, 0}, "Player", nullptr)
                                   ->object());
        float furthest = 0;
        for (int frame = 0; frame < 120 && bullet; ++frame) {
            engine.runFrame();
            if (bullet) furthest = std::max(furthest, at(bullet).z);
        }
        EXPECT_FALSE(bullet);
        EXPECT_LE(furthest, c.wallZ) << "the projectile got behind the wall";
        EXPECT_EQ(count("Spark"), 1);
        if (Object* spark = engine.findWithTag("Spark")) {
            // The wall is 0.3 thick, so its near face is 0.15 before its centre: 7.0 for a wall at
            // 7.15.
            EXPECT_NEAR(spark->transform().position().z, c.wallZ - 0.15f, 0.05f)
                << "sparks at the wall's face";
            // Spark, wall and crate are cleared at once, or the next case would count an old spark
            // or hit an old wall.
            engine.destroyImmediate(spark);
        }
        engine.destroyImmediate(thin);
        if (crate) engine.destroyImmediate(crate);
        engine.runFrame();
    }
}

TEST_F(Movers, ProjectileWithNothingInTheWayIsGoneAfterOneSecondAtTwentyUnits) {
    Handle<Object> bullet(&attack(shot(), {0, 0, 0}, "Player", nullptr)->object());
    // 60 frames at 20 units a second make 20 units with the bullet still there; the very next
    // frame ends it.
    engine.runFrames(60);
    ASSERT_TRUE(bullet);
    expectNear(at(bullet), {0, 0, 20});
    engine.runFrame();
    EXPECT_FALSE(bullet);
}

TEST_F(Movers, TurningAProjectileTurnsItsPath) {
    // The direction is in the bullet's own axes. At speed 6, half a second to its right is 3 units
    // along X. After the turn its right is +Z, so the same time adds 3 units along Z and ends at
    // (3, 0, 3).
    Handle<Object> bullet(&attack(shot("", R"(, "relativeDirection": [1, 0, 0], "Speed": 6, "duration": 5)"),
                                  {0, 0, 0}, "Player", nullptr)
                               ->object());
    engine.runFrames(30);
    expectNear(at(bullet), {3, 0, 0});
    bullet->transform().setEulerAngles({0, -90, 0});  // its right now points along +Z
    engine.runFrames(30);
    expectNear(at(bullet), {3, 0, 3});
}

TEST_F(Movers, ProjectileFliesThroughTheWrongSideAndRocksToTheFirstEnemy) {
    // Everything stands in one line, ordered by depth: ally, player, rock, then two enemies. Only
    // the wolf may lose health; the bear behind it shows that the bullet ends with its first
    // enemy.
    StatusC* fox = combatant("Fox", "Ally", {0, 0, 2});
    StatusC* tiger = combatant("Tiger", "Player", {0, 0, 4});
    // Tagged Untagged and not Wall, so it is an obstacle that must not end the bullet.
    wall({0, 0, 6}, {1, 1, 1}, "Untagged");
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 8});
    StatusC* bear = combatant("Bear", "Enemy", {0, 0, 10});
    Handle<Object> bullet(&attack(shot(), {0, 0, 0}, "Player", nullptr)->object());

    // Taken before each step, so it keeps the last position the bullet was seen at.
    float passedZ = 0;
    for (int frame = 0; frame < 60 && bullet; ++frame) {
        passedZ = at(bullet).z;
        step();
    }

    EXPECT_FALSE(bullet);
    EXPECT_GT(passedZ, 6.5f);  // it went on past the ally, the player and the rock
    EXPECT_EQ(fox->health, 100);
    EXPECT_EQ(tiger->health, 100);
    EXPECT_EQ(wolf->health, 80);
    EXPECT_EQ(bear->health, 100);
}

TEST_F(Movers, AnArmedBlastGoesOffWhereTheProjectileMeetsAWall) {
    wall({0, 0, 5}, {4, 4, 1});
    // The wolf stands 3 units beside the path, out of the bullet's way. From the wall's face at z
    // = 4.5 it is about 3.04 units off, within the blast radius of 4, so its loss comes from the
    // blast. The bear, some 25 units away, must be spared.
    StatusC* wolf = combatant("Wolf", "Enemy", {3, 0, 4});
    StatusC* far = combatant("Bear", "Enemy", {0, 0, 30});
    Handle<Object> bullet(
        &attack(shot(R"("bombHitSetting": {"enable": true, "bombRadius": 4, "bombEffect": "Boom"})"),
                {0, 0, 0}, "Player", nullptr)
             ->object());
    for (int frame = 0; frame < 60 && bullet; ++frame) step();
    EXPECT_FALSE(bullet);
    EXPECT_EQ(wolf->health, 80);
    EXPECT_EQ(far->health, 100);
    EXPECT_EQ(count("Boom"), 1);
}

// ---------------------------------------------------------------- DelayBulletMove

TEST_F(Movers, HoveringProjectileWaitsThenFliesAndIsGoneAfterBoth) {
    Handle<Object> bullet(&attack(hover(), {0, 0, 0}, "Player", nullptr)->object());
    auto* mover = bullet->getComponent<DelayBulletMove>();
    // Just under the second that the bullet waits, so it must not have moved at all.
    engine.runFrames(59);
    expectNear(at(bullet), {0, 0, 0});
    EXPECT_FALSE(mover->isMoving());
    engine.runFrames(31);  // half a second of flight
    EXPECT_TRUE(mover->isMoving());
    // 30 frames at 20 units a second make 10 units. The tolerance of 0.4 allows for about one
    // frame of flight, 0.33 units, either way.
    EXPECT_NEAR(at(bullet).z, 10.0f, 0.4f);
    // This is frame 118, and four more make 122. The end has to fall between them, around the 120
    // frames of one second waiting and one second flying.
    engine.runFrames(28);
    ASSERT_TRUE(bullet);
    engine.runFrames(4);
    EXPECT_FALSE(bullet);
}

TEST_F(Movers, AWallEndsAHoveringProjectileAtOnce) {
    // The wall's near face is only 0.25 units from the start, and the check comes long before the
    // waiting second is over, so the wall has to count while the bullet still hovers.
    wall({0, 0, 0.5f}, {4, 4, 0.5f});
    Handle<Object> bullet(&attack(hover(), {0, 0, 0}, "Player", nullptr)->object());
    step(2);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(count("Spark"), 1);
}

TEST_F(Movers, AHoveringProjectileAlreadyStrikes) {
    // Within reach of the bullet from the start: the wolf has to be hurt before the bullet has
    // begun to fly.
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 0.5f});
    attack(hover(), {0, 0, 0}, "Player", nullptr);
    step(2);
    EXPECT_EQ(wolf->health, 80);
}

// ---------------------------------------------------------------- BulletSetParentC

TEST_F(Movers, StickingAttackMovesOntoItsShootersDepthAndFollowsIt) {
    Object* shooter = engine.createObject("Tiger");
    shooter->transform().setPosition({0, 0, 5});
    // It starts at depth 9 with the shooter at 5. Only its depth may change, giving (3, 1, 5);
    // sideways and upwards it stays where it was made.
    Handle<Object> bite(
        &attack(sticky(R"(, "setRotation": true, "rotationSetTo": [0, 90, 0])"), {3, 1, 9}, "Player", shooter)
             ->object());
    engine.runFrame();
    expectNear(at(bite), {3, 1, 5});
    EXPECT_EQ(bite->parent(), shooter);
    EXPECT_NEAR(bite->transform().eulerAngles().y, 90.0f, 1e-3f);

    // As a child of the shooter the attack moves along: the shooter's step of 2 in X takes it from
    // 3 to 5.
    shooter->transform().setPosition({2, 0, 5});
    engine.runFrame();
    expectNear(at(bite), {5, 1, 5});

    // 60 frames have now run and the attack is still there; two more end it, so it lives for about
    // a second.
    engine.runFrames(58);
    EXPECT_TRUE(bite);
    engine.runFrames(2);
    EXPECT_FALSE(bite);
}

TEST_F(Movers, AWallEndsAStickingAttackUnlessItPenetrates) {
    for (bool penetrate : {false, true}) {
        SCOPED_TRACE(penetrate ? "penetrating" : "plain");
        Object* shooter = engine.createObject("Tiger");
        // The second round is set 20 units aside, because the first round's wall and shooter are
        // still in the world.
        const float x = penetrate ? 20.0f : 0.0f;
        shooter->transform().setPosition({x, 0, 0});
        wall({x, 0, 0.5f}, {4, 4, 0.5f});
        Handle<Object> bite(
            &attack(sticky(penetrate ? R"(, "penetrate": true)" : ""), {x, 0, 0}, "Player", shooter)
                 ->object());
        step(3);
        EXPECT_EQ(static_cast<bool>(bite), penetrate);
        // The sparks of the first round are still counted in the second, so 1 holds in both: made
        // by the plain attack, then not added to by the penetrating one.
        EXPECT_EQ(count("Spark"), 1);  // only the plain one made sparks
    }
}

TEST_F(Movers, StickingAttackEndsWithItsShooter) {
    Object* shooter = engine.createObject("Tiger");
    Handle<Object> bite(&attack(sticky(), {0, 0, 1}, "Player", shooter)->object());
    // One frame for the attack to attach itself to the shooter before the shooter is destroyed.
    engine.runFrame();
    engine.destroy(shooter);
    engine.runFrame();
    EXPECT_FALSE(bite);
}

// ---------------------------------------------------------------- BulletChildGetDamageC

TEST_F(Movers, ChildTakesItsMastersTotalAndSideOnceAtItsFirstActivation) {
    // Placed 20 units off so that it is not hit until the master is moved there, and with 1000
    // health so that it outlasts a critical hit.
    combatant("Wolf", "Enemy", {20, 0, 0.5f}, 1000);
    BulletStatusC* master = attack(attackTemplate(R"("criticalChance": 100, "penetrate": true)"), {0, 0, 0},
                                   "Player", nullptr, 5);
    ASSERT_EQ(master->totalDamage, 25);
    // The shard starts with a side and a damage of its own, so finding the master's values later
    // proves that they were replaced.
    world.writeTemplate("Shard", R"({"name": "Shard", "components": [
        {"type": "BulletStatusC", "shooterTag": "Enemy", "totalDamage": 3}, {"type": "BulletChildGetDamageC"}]})");
    Object* shard = engine.instantiate(engine.templates().get("Shard"));
    shard->getComponent<BulletChildGetDamageC>()->master = &master->object();
    auto* child = shard->getComponent<BulletStatusC>();

    engine.runFrame();
    EXPECT_EQ(child->totalDamage, 25);
    EXPECT_EQ(child->shooterTag, "Player");
    EXPECT_FALSE(child->shooter);

    // The master now meets the wolf, and its certain critical hit doubles its total from 25 to 50.
    // The child has to stay at 25: it took the value once and does not follow the master
    // afterwards.
    master->transform().setPosition({20, 0, 0});
    step(2);
    EXPECT_EQ(master->totalDamage, 50);  // a critical hit of the master
    EXPECT_EQ(child->totalDamage, 25);
}

// ---------------------------------------------------------------- DamageAreaC

TEST_F(Movers, DamageAreaHurtsThePlayerOncePerEntryThroughDefence) {
    Object* area = wall({0, 0, 0}, {2, 2, 2}, "Untagged");
    // wall gives a solid box; as a trigger it reports who enters without holding them back.
    area->getComponent<BoxCollider>()->isTrigger = true;
    area->addComponent<DamageAreaC>();
    // Both combatants start 5 units outside the area and are moved in later, so that their arrival
    // counts as an entry.
    StatusC* tiger = combatant("Tiger", "Player", {0, 0, -5}, 100, 5, /*body=*/true);
    tiger->addDef = 3;
    tiger->buffDef = 1;
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 5}, 100, 0, /*body=*/true);

    tiger->transform().setPosition({0, 0, 0});
    wolf->transform().setPosition({0, 0, 0.2f});
    // Ten steps inside cost the tiger the same 41 points as one entry, 100 to 59. The wolf, in the
    // same area, loses nothing.
    step(10);
    EXPECT_EQ(tiger->health, 59);
    EXPECT_EQ(wolf->health, 100);

    // Leaving and coming back is a second entry and costs 41 again, 59 to 18.
    tiger->transform().setPosition({0, 0, -5});
    step(3);
    tiger->transform().setPosition({0, 0, 0});
    step(3);
    EXPECT_EQ(tiger->health, 18);
}

// ---------------------------------------------------------------- generic movers

TEST_F(Movers, ShuttleRisesAboutFiveUnitsThenSinksBackAndRepeats) {
    Object* lift = engine.createObject("Lift");
    lift->addComponent<UpDownObjectC>();
    // bottom starts above the expected range and the tops at its floor, so the first frame
    // measured in each window can replace them.
    float top = 0, bottom = 10, secondTop = 0;
    for (int frame = 1; frame <= 240; ++frame) {
        engine.runFrame();
        const float y = lift->transform().position().y;
        // Three windows that do not overlap, one for each swing: up, down and up again. So the
        // second top cannot be the first one seen twice.
        if (frame <= 90) top = std::max(top, y);
        if (frame > 90 && frame <= 150) bottom = std::min(bottom, y);
        if (frame > 150 && frame <= 210) secondTop = std::max(secondTop, y);
    }
    EXPECT_NEAR(top, 5.0f, 0.2f);
    EXPECT_NEAR(bottom, 0.0f, 0.2f);
    EXPECT_NEAR(secondTop, 5.0f, 0.2f);
}

TEST_F(Movers, SpinnerTurnsItsDegreesASecondAboutItsOwnAxes) {
    Object* sign = engine.createObject("Sign");
    sign->transform().setEulerAngles({0, 0, 90});  // on its side: its own up is the world's -X
    auto* spin = sign->addComponent<RotateObjectC>();
    // 30 degrees a second over 60 frames is a turn of 30 degrees.
    spin->rotateY = 30.0f;
    engine.runFrames(60);
    const glm::vec3 forward = sign->transform().forward();
    // Turned 30 degrees about its own up axis (world -X), its forward leaves +Z towards +Y.
    EXPECT_NEAR(forward.z, std::cos(glm::radians(30.0f)), 1e-3f);
    // The sign is left open here; only the size of the tilt, 0.5, is checked. A turn about the
    // world's up axis would show in x instead, which has to stay 0.
    EXPECT_NEAR(std::abs(forward.y), std::sin(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-3f);
}

TEST_F(Movers, OneShotComponentsActOnTheFirstActivation) {
    world.writeTemplate("Prop", R"({"name": "Prop", "components": [
        {"type": "AutoSetRotation", "rotationSet": [0, 90, 0]}, {"type": "DestroyObjectC"}]})");
    Handle<Object> prop(
        engine.instantiate(engine.templates().get("Prop"), {0, 0, 0}, Transform::fromEuler({0, 45, 0})));
    EXPECT_NEAR(prop->transform().eulerAngles().y, 45.0f, 1e-3f);  // nothing yet in the spawning step
    engine.runFrame();
    // The prop was made at 45 degrees, and the component sets the angle and does not add to it:
    // 90, not 135.
    EXPECT_NEAR(prop->transform().eulerAngles().y, 90.0f, 1e-3f);
    // 89 frames since the first activation began leave the prop alive; two more pass the 90 frames
    // that make 1.5 seconds.
    engine.runFrames(88);  // 1.5 seconds from the first activation
    EXPECT_TRUE(prop);
    engine.runFrames(2);
    EXPECT_FALSE(prop);
}

TEST_F(Movers, PushGivesTheBodyOneTurnedForceForOnePhysicsStep) {
    // The force falls on the object's own body unless another is set as the target, and then the
    // own body stays still. With no body at all nothing may happen.
    struct Case {
        const char* name;
        bool ownBody;
        bool otherTarget;
        glm::vec3 ownVelocity, otherVelocity;
    };
    // Mass 2, 3500 over one step of 0.02 s: 35 units a second, along -Z turned 90 degrees about Y.
    const Case cases[] = {
        {"own body", true, false, {-35, 0, 0}, {0, 0, 0}},
        {"another body", true, true, {0, 0, 0}, {-35, 0, 0}},
        {"no body at all", false, false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto makeBody = [&](const char* name, bool withBody) {
            Object* o = engine.createObject(name);
            // Kept inactive while it is put together, so mass, gravity and the target are in place
            // before the components first act.
            o->setActive(false);
            o->transform().setEulerAngles({0, 90, 0});
            if (withBody) {
                auto* rb = o->addComponent<Rigidbody>();
                rb->mass = 2;
                rb->useGravity = false;
            }
            return o;
        };
        Object* other = makeBody("Other", true);
        Object* pushed = makeBody("Crate", c.ownBody);
        auto* push = pushed->addComponent<AutoAddForce>();
        if (c.otherTarget) push->target = other->getComponent<Rigidbody>();
        // The body that may be the target goes live before the object that pushes it.
        other->setActive(true);
        pushed->setActive(true);
        // More than one step, because the speed has to be still 35 afterwards. A force that went
        // on would have raised it further.
        step(3);
        if (auto* rb = pushed->getComponent<Rigidbody>()) expectNear(rb->velocity(), c.ownVelocity, 1e-2f);
        expectNear(other->getComponent<Rigidbody>()->velocity(), c.otherVelocity, 1e-2f);
        engine.destroyImmediate(other);
        engine.destroyImmediate(pushed);
    }
}

TEST_F(Movers, PropStopsTouchingTheMainPlayerAFifthOfASecondAfterItAppears) {
    StatusC* tiger = combatant("Tiger", "Player", {0, 0, 0}, 100, 0, true);
    Object* prop = wall({5, 0, 0}, {1, 1, 1}, "Untagged");
    prop->addComponent<IgnorePlayerCollisionC>();
    PhysicsWorld& physics = PhysicsWorld::of(engine);
    Collider& player = *tiger->getComponent<Collider>();

    GlobalConditionC::mainPlayer = &tiger->object();
    // The time starts in frame 1, so after frame 12 only 11 frames have passed, and the collision
    // has to be still on. The next frame completes the fifth of a second.
    engine.runFrames(12);  // 0.2 s from the first activation in frame 1
    EXPECT_FALSE(physics.collisionIgnored(player, *prop->getComponent<Collider>()));
    engine.runFrame();
    EXPECT_TRUE(physics.collisionIgnored(player, *prop->getComponent<Collider>()));

    // No main player when the time is up: nothing, and no second try.
    GlobalConditionC::mainPlayer.reset();
    Object* third = wall({-5, 0, 0}, {1, 1, 1}, "Untagged");
    third->addComponent<IgnorePlayerCollisionC>();
    // Well past the 0.2 seconds with no main player set. The player comes only after that, and the
    // further 20 frames show that the prop does not try again.
    engine.runFrames(20);
    GlobalConditionC::mainPlayer = &tiger->object();
    engine.runFrames(20);
    EXPECT_FALSE(physics.collisionIgnored(player, *third->getComponent<Collider>()));
}

TEST_F(Movers, BarrelGoesOffOnlyWhenSomethingOfThePlayerRunsIntoIt) {
    // A solid prop with what the explosion works on: a sound, a mesh to hide and a child to switch
    // on. The sound does not play by itself, so playCount counts explosions alone, and the blast
    // starts inactive so that its activation can be seen.
    auto barrel = [&](float x) {
        Object* b = wall({x, 0, 0}, {1, 1, 1}, "Untagged");
        auto* sound = b->addComponent<AudioSource>();
        sound->playOnAwake = false;
        b->addComponent<MeshRenderer>();
        b->addComponent<Explosion>();
        Object* blast = engine.createObject("Blast", b);
        blast->setActive(false);
        return b;
    };
    // Drops a small ball from 2 units up. The tag is set only on its root, not on the paw that
    // hits the barrel, so the barrel has to find out whose part struck it. The paw stays inactive
    // until its body and collider are both there.
    auto faller = [&](const char* rootTag, float x) {
        Object* root = engine.createObject(rootTag);
        root->setTag(rootTag);
        Object* paw = engine.createObject("Paw", root);
        paw->setActive(false);
        paw->transform().setPosition({x, 2, 0});
        paw->addComponent<Rigidbody>();
        paw->addComponent<SphereCollider>()->radius = 0.3f;
        paw->setActive(true);
    };
    Object* hit = barrel(0);
    // Ten units from the first, so each ball can land only on its own barrel.
    Object* spared = barrel(10);
    faller("Player", 0);
    faller("Enemy", 10);

    step(60);

    EXPECT_EQ(hit->getComponent<AudioSource>()->playCount(), 1);
    EXPECT_TRUE(hit->transform().child(0)->object()->activeSelf());
    EXPECT_FALSE(hit->getComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(spared->getComponent<AudioSource>()->playCount(), 0);
    EXPECT_FALSE(spared->transform().child(0)->object()->activeSelf());
    EXPECT_TRUE(spared->getComponent<MeshRenderer>()->enabled());

    // Going off hid the mesh alone, which leaves the barrel active for its sound and its blast.
    // This message is what puts the whole object away.
    hit->sendMessage("Disable");
    EXPECT_FALSE(hit->activeSelf());
}

}  // namespace
}  // namespace vel::test
