/*
 * Builds small worlds with a wolf or two and, as a rule, something to hunt, then steps the engine
 * frame by frame and checks how AIsetC notices, chases, attacks, flinches and gives up.
 * MonsterWorld assembles the wolf; the tests move or hurt things, run a known number of frames at
 * 60 a second and read the wolf's state back. Many expected values follow from those frame counts,
 * so a changed timing or an added frame shifts them. Tests with a table of cases make a new world
 * for each row, so no row inherits another's state.
 */
#include <gtest/gtest.h>

#include "CreatureTestKit.h"
#include "combat/BulletStatusC.h"
#include "creatures/AIsetC.h"
#include "platform/animation/Animator.h"

namespace vel::test {
namespace {

// Attack objects as the game builds them: a short-lived trigger on a kinematic body.
constexpr const char* kBite = R"({"name": "Bite", "components": [
  {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
  {"type": "SphereCollider", "isTrigger": true, "radius": 0.9},
  {"type": "BulletStatusC", "damage": 10, "damageMax": 10, "variance": 0, "Popup": "Pop"},
  {"type": "DestroyObjectC", "duration": 0.25}]})";
constexpr const char* kPop = R"({"name": "Pop", "components": [{"type": "DamagePopupC"}]})";

// Both templates are written before wolf() looks up "Bite" by name. Bite names "Pop" as its Popup,
// so the two names must change together.
struct MonsterWorld : CreatureWorld {
    MonsterWorld() {
        world.writeTemplate("Bite", kBite);
        world.writeTemplate("Pop", kPop);
    }
    // A wolf at `at` facing +z, with 120 health; `health` below that makes it a hurt one.
    AIsetC* wolf(glm::vec3 at = {0, 0, 0}, int health = 120, bool mover = true,
                 const std::string& name = "Wolf") {
        // body() hands the object over inactive, and it stays so until the last step. The AI thus
        // starts with its status, clips, mouth and settings all in place.
        Object* o = body(name, at);
        if (mover) walker(o);
        StatusC* s = statusOn(o, name, 120);
        // statusOn sets both health and maxHealth to 120, and only health is lowered here. A wolf
        // asked for with 100 is therefore 20 short of its maximum, which is what makes it count as
        // hurt.
        s->health = health;
        s->atk = 7;
        clipsOn(o, {"idle", "run", "attack", "hurt"});
        Object* mouth = engine.createObject("Mouth", o);
        // The mouth is 1 up and 1.2 ahead. A Bite centred there, with its radius of 0.9, spans 0.3
        // to 2.1 units in front of the wolf, enough for a target at the approach distance of 2.
        mouth->transform().setLocalPosition({0, 1, 1.2f});
        auto* ai = o->addComponent<AIsetC>();
        ai->idleAnimation = clipNamed("idle");
        ai->movingAnimation = clipNamed("run");
        ai->attackAnimation = clipNamed("attack", 0.8f, WrapMode::Once);
        ai->hurtAnimation = clipNamed("hurt", 0.4f, WrapMode::Once);
        ai->bulletPrefab.target = &engine.templates().get("Bite");
        ai->attackPoint = mouth;
        o->setActive(true);
        return ai;
    }
    // Counts the attacks alive right now, not the attacks made. A bite that hits is removed, so
    // the count falls back to 0 and a test must look between spawn and contact, or check the
    // target's health as well.
    int bites() { return static_cast<int>(engine.findComponents<BulletStatusC>().size()); }
    static void flinch(AIsetC* ai) { ai->object().sendMessage("Flinch", glm::vec3(0, 0, 1)); }
};

// Googletest builds a new fixture, and with it a new world, for every test. In table tests this
// world stays empty beside the local one named fresh, so a call written without that name acts on
// the wrong engine.
struct Monster : ::testing::Test, MonsterWorld {};

// ---------------------------------------------------------------- noticing

TEST_F(Monster, AnUnhurtMonsterNoticesOnlyTargetsWithinRangeAndFourUnitsOfHeight) {
    struct Case {
        const char* name;
        glm::vec3 player;
        int health;
        AIState after;
    };
    // Height passes at 4 and fails at 5 in both directions, and distance must be below 15, not
    // equal to it. Missing health lifts both limits.
    const Case cases[] = {
        {"14 across, level", {14, 0, 0}, 120, AIState::Moving},
        {"14 across, 4 higher", {14, 4, 0}, 120, AIState::Moving},
        {"14 across, 5 higher", {14, 5, 0}, 120, AIState::Idle},
        {"14 across, 5 lower", {14, -5, 0}, 120, AIState::Idle},
        {"14 across, 5 higher, hurt by one", {14, 5, 0}, 119, AIState::Moving},
        {"exactly at the detect range", {15, 0, 0}, 120, AIState::Idle},
        {"hurt, 60 away", {60, 0, 0}, 100, AIState::Moving},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterWorld fresh;
        fresh.player(c.player);
        AIsetC* ai = fresh.wolf({0, 0, 0}, c.health, false);
        fresh.engine.runFrame();
        // A target is expected in every row, the idle ones too: finding a target and deciding to
        // chase it are separate steps. At 15 away the player is found because its capsule begins
        // at 14.5.
        EXPECT_NE(ai->followTarget.get(), nullptr);
        EXPECT_EQ(ai->followState, c.after);
    }
}

TEST_F(Monster, AHitWakesAMonsterThatIgnoredAPlayerAbove) {
    player({14, 5, 0});
    AIsetC* ai = wolf({0, 0, 0}, 120, false);
    engine.runFrames(30);
    EXPECT_EQ(ai->followState, AIState::Idle);
    ai->getComponent<StatusC>()->OnDamage(5, 0);
    engine.runFrame();
    EXPECT_EQ(ai->followState, AIState::Moving);
}

TEST_F(Monster, AHurtMonsterSearchesFarBeyondItsDetectRange) {
    struct Case {
        float away;
        int health;
        bool finds;
    };
    // Radius 15 unhurt, 15 + 100 + 3 = 118 hurt; the player's capsule is half a unit thick.
    for (const Case& c : {Case{16, 120, false}, Case{117, 100, true}, Case{119, 100, false}}) {
        SCOPED_TRACE(testing::Message() << c.away << " away, health " << c.health);
        MonsterWorld fresh;
        StatusC* tiger = fresh.player({c.away, 0, 0});
        AIsetC* ai = fresh.wolf({0, 0, 0}, c.health, false);
        fresh.engine.runFrame();
        EXPECT_EQ(ai->followTarget.get(), c.finds ? &tiger->object() : nullptr);
    }
}

// A monster keeps no stale hold on its own parts: a status or a body given or taken away after
// its first frame counts from the next frame on.
TEST_F(Monster, ItsHealthAndBodyAreTheOnesItHasAfterTheyChange) {
    // 50 lies between the two search radii, 15 and 118, so whether a target is found tells which
    // status the wolf is reading.
    StatusC* tiger = player({50, 0, 0});
    AIsetC* ai = wolf({0, 0, 0}, 120, /*mover=*/false);
    engine.runFrame();
    EXPECT_EQ(ai->followTarget.get(), nullptr) << "unhurt, it searches 15 units";

    // Its status is replaced by a hurt one: now it searches 118 units.
    engine.destroy(ai->getComponent<StatusC>());
    engine.runFrame();
    statusOn(&ai->object(), "Wolf", 120)->health = 100;
    engine.runFrame();
    ASSERT_EQ(ai->followTarget.get(), &tiger->object());

    // It chases, but without a body it cannot walk; given one, it walks; with it gone, it stands.
    engine.runFrames(10);
    EXPECT_EQ(flat(ai->transform().position(), {0, 0, 0}), 0.0f);
    CharacterMover* legs = walker(&ai->object());
    seconds(0.5f);
    EXPECT_GT(flat(ai->transform().position(), {0, 0, 0}), 1.0f);
    engine.destroy(legs);
    engine.runFrame();
    const glm::vec3 stopped = ai->transform().position();
    engine.runFrames(10);
    EXPECT_EQ(ai->transform().position(), stopped);
}

// The search keeps the engine's lists of tagged objects from its first look on: targets that
// come later, take their tag later or go away are seen as they are now.
TEST_F(Monster, ItSeesTargetsThatComeTakeTheirTagOrGoAfterItFirstLooked) {
    AIsetC* ai = wolf({0, 0, 0});
    // Runs with no target in the world, so the first look has happened, and found nobody, before
    // the companion exists.
    engine.runFrames(2);
    EXPECT_EQ(ai->followTarget.get(), nullptr);

    Object* companion = &player({5, 0, 0}, 500, "Untagged")->object();
    engine.runFrame();
    EXPECT_EQ(ai->followTarget.get(), nullptr) << "an untagged animal is no prey";
    companion->setTag("Ally");
    engine.runFrame();
    EXPECT_EQ(ai->followTarget.get(), companion);

    engine.destroy(companion);
    engine.runFrame();
    EXPECT_EQ(ai->followTarget.get(), nullptr);
    Object* tiger = &player({0, 0, 6})->object();
    engine.runFrame();
    EXPECT_EQ(ai->followTarget.get(), tiger);
}

TEST_F(Monster, OfTwoTargetsTheNearerWinsAndATieKeepsTheFirstTheQueryLists) {
    struct Case {
        const char* name;
        float playerAway, allyAway;
        bool allyFirst;
        const char* target;
    };
    // In the first two rows both animals are 5 away on opposite sides and only the order of
    // creation differs, so that order breaks the tie. In the last the player is made first but
    // stands 6 away, and 5 beats 6 despite the order.
    const Case cases[] = {
        {"tie, player made first", 5, 5, false, "Tiger"},
        {"tie, ally made first", 5, 5, true, "Companion"},
        {"ally nearer", 6, 5, false, "Companion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterWorld fresh;
        if (c.allyFirst) fresh.player({-c.allyAway, 0, 0}, 100, "Ally");
        fresh.player({c.playerAway, 0, 0});
        if (!c.allyFirst) fresh.player({-c.allyAway, 0, 0}, 100, "Ally");
        AIsetC* ai = fresh.wolf({0, 0, 0}, 120, false);
        fresh.engine.runFrame();
        ASSERT_NE(ai->followTarget.get(), nullptr);
        EXPECT_EQ(ai->followTarget->name(), c.target);
    }
}

// ---------------------------------------------------------------- chasing and giving up

TEST_F(Monster, AChaseEndsExactlyAtLostSightWithAFullHeal) {
    struct Case {
        float away;
        AIState after;
        int health;
    };
    for (const Case& c : {Case{100.0f, AIState::Idle, 120}, Case{99.9f, AIState::Moving, 100}}) {
        SCOPED_TRACE(c.away);
        MonsterWorld fresh;
        fresh.player({c.away, 0, 0});
        AIsetC* ai = fresh.wolf({0, 0, 0}, 100, false);
        fresh.engine.runFrame();
        ASSERT_EQ(ai->followState, AIState::Moving);  // hurt: it chases from any distance it can see
        // Two frames are needed: the first turns Idle into Moving, and the distance check that
        // ends a chase acts on the second. At 100.0 the wolf heals from 100 to 120 and idles; at
        // 99.9 it keeps chasing with 100.
        fresh.engine.runFrame();
        EXPECT_EQ(ai->followState, c.after);
        EXPECT_EQ(ai->getComponent<StatusC>()->health, c.health);
        EXPECT_FLOAT_EQ(ai->targetDistance(), c.away);
    }
}

TEST_F(Monster, AFleeingPlayerIsChasedUntilLostSightThenTheMonsterHealsAndIdles) {
    floor(600);
    StatusC* tiger = player({0, 0.08f, 20});
    AIsetC* ai = wolf({0, 0.08f, 0}, 60);
    // The player flees at 8 units a second, so the gap grows by 6 a second. From 20 to 100 takes
    // about 13.3 s, some 800 frames, inside the loop's limit of 1800. By then the wolf has run
    // nearly 27 units and the player is near z 127, still on the 600 wide floor.
    ai->speed = 2.0f;
    engine.runFrame();
    ASSERT_EQ(ai->followState, AIState::Moving);  // hurt: it chases from 20 away
    int chasing = 0;
    for (int i = 0; i < 60 * 30 && ai->followState != AIState::Idle; ++i) {
        tiger->transform().setPosition(tiger->transform().position() +
                                       glm::vec3(0, 0, 8 * kFrame));  // faster
        engine.runFrame();
        chasing += ai->followState == AIState::Moving;
    }
    EXPECT_EQ(ai->followState, AIState::Idle);
    EXPECT_EQ(ai->getComponent<StatusC>()->health, 120);
    EXPECT_GE(flat(tiger->transform().position(), ai->transform().position()), 100.0f);
    EXPECT_GT(ai->transform().position().z, 10.0f);  // it did run after the player
    EXPECT_GT(chasing, 60);
}

TEST_F(Monster, ATargetExactlyAtApproachDistanceIsAttacked) {
    struct Case {
        float away;
        bool attacks;
    };
    for (const Case& c : {Case{2.0f, true}, Case{2.01f, false}}) {
        SCOPED_TRACE(c.away);
        MonsterWorld fresh;
        fresh.player({0, 0, c.away});
        AIsetC* ai = fresh.wolf({0, 0, 0}, 120, false);
        // The first frame only starts the chase; the second compares the distance with 2. At 2.01
        // the wolf has no mover to close the gap with, so it stays Moving.
        fresh.engine.runFrames(2);
        EXPECT_EQ(ai->followState, c.attacks ? AIState::Pausing : AIState::Moving);
        EXPECT_EQ(ai->isAttacking(), c.attacks);
        EXPECT_EQ(ai->freeze, c.attacks);
    }
}

// ---------------------------------------------------------------- the fight

TEST_F(Monster, DetectsChasesAndBitesThePlayerThroughItsAttackObject) {
    floor();
    StatusC* tiger = player({0, 0.08f, 10}, 200);
    tiger->def = 2;
    AIsetC* ai = wolf({0, 0.08f, 0});
    ai->object().transform().setEulerAngles({0, 90, 0});  // looking away at first

    engine.runFrame();
    EXPECT_EQ(ai->followState, AIState::Moving);
    EXPECT_EQ(ai->followTarget.get(), &tiger->object());
    int frames = 1;
    while (ai->followState == AIState::Moving && frames < 600) {
        engine.runFrame();
        ++frames;
    }
    ASSERT_EQ(ai->followState, AIState::Pausing);
    EXPECT_LE(ai->targetDistance(), 2.0f);
    EXPECT_GT(ai->targetDistance(), 1.9f);
    // (10 - 2) / 4 units per second, give or take the first frames' turn.
    EXPECT_NEAR(frames, 120, 4);
    EXPECT_TRUE(ai->object().getComponent<Animation>()->isPlaying("attack"));

    // The bite comes 0.3 s into the attack, armed with the wolf's attack on the "Enemy" side.
    engine.runFrames(17);
    // 0.3 s is 18 frames, so 17 show nothing and the next one spawns the bite. An extra frame
    // before this point would break the check.
    EXPECT_EQ(bites(), 0);
    engine.runFrame();
    ASSERT_EQ(bites(), 1);
    BulletStatusC* bite = engine.findComponent<BulletStatusC>();
    EXPECT_EQ(bite->shooterTag, "Enemy");
    EXPECT_EQ(bite->shooter.get(), &ai->object());
    EXPECT_EQ(bite->totalDamage, 17);  // atk 7 + the bite's own 10
    EXPECT_EQ(tiger->health, 200);
    engine.runFrames(3);  // the next physics step reports the contact
    EXPECT_EQ(tiger->health, 200 - 15);
    EXPECT_EQ(bites(), 0);  // used up by the hit

    // Standing still, the player is bitten once every 0.3 + 0.5 s.
    seconds(4.0f);
    // 4 s holds five rounds of 0.8 s, and with the bite that already landed that makes six: 200 -
    // 90 = 110.
    EXPECT_EQ(tiger->health, 200 - 6 * 15);
    EXPECT_EQ(ai->followState, AIState::Pausing);
}

TEST_F(Monster, APlayerThatStepsAwayBetweenBitesIsChasedAgain) {
    floor();
    StatusC* tiger = player({0, 0.08f, 1.8f});
    AIsetC* ai = wolf({0, 0.08f, 0});
    engine.runFrames(2);
    ASSERT_TRUE(ai->isAttacking());
    tiger->transform().setPosition({0, 0.08f, 6});
    seconds(0.8f);  // cast and delay: the check after the attack sends it after the player
    EXPECT_FALSE(ai->isAttacking());
    EXPECT_EQ(ai->followState, AIState::Moving);
    const float before = ai->transform().position().z;
    seconds(0.5f);
    EXPECT_GT(ai->transform().position().z, before + 1.5f);
}

TEST_F(Monster, AFlinchDuringTheCastDropsTheAttackAndHoldsTheMonsterAFifthOfASecond) {
    floor();
    StatusC* tiger = player({0, 0.08f, 1.5f});
    AIsetC* ai = wolf({0, 0.08f, 0});
    engine.runFrames(2);
    ASSERT_TRUE(ai->isAttacking());
    engine.runFrames(6);  // 0.1 s into the 0.3 s cast
    flinch(ai);
    EXPECT_TRUE(ai->flinch);
    EXPECT_TRUE(ai->cancelAttack);
    EXPECT_EQ(ai->followState, AIState::Moving);
    Animation* anim = ai->object().getComponent<Animation>();
    EXPECT_TRUE(anim->isPlaying("hurt"));
    EXPECT_EQ(anim->state("hurt")->layer, AIsetC::kHurtLayer);

    const glm::vec3 held = ai->transform().position();
    // A fifth of a second is 12 frames. The loop checks the first 11, and the two after it leave
    // one frame of slack, so the hold may end on the 12th or the 13th.
    for (int i = 0; i < 11; ++i) {
        engine.runFrame();
        EXPECT_TRUE(ai->flinch) << i;
        EXPECT_EQ(ai->transform().position(), held);
    }
    engine.runFrames(2);
    EXPECT_FALSE(ai->flinch);
    // More than 18 frames have now passed since the attack began, so a cast that had not been
    // dropped would have spawned its bite by here.
    EXPECT_EQ(bites(), 0);  // the cancelled cast spawned nothing
    EXPECT_EQ(tiger->health, 500);
    // Free again, with the player still at its side, it attacks anew: the bite comes 0.3 s later.
    engine.runFrames(3);
    EXPECT_TRUE(ai->isAttacking());
    seconds(0.4f);
    EXPECT_LT(tiger->health, 500);
}

TEST_F(Monster, AStableMonsterShrugsOffFlinchingHits) {
    floor();
    StatusC* tiger = player({0, 0.08f, 1.5f});
    AIsetC* ai = wolf({0, 0.08f, 0});
    ai->stability = true;
    // Two frames start the attack, so the flinch arrives about 6 frames into the 18 of the cast.
    // The 0.3 s that follow let that same cast finish and land, but are too short for a 0.2 s hold
    // and a new cast.
    engine.runFrames(8);
    flinch(ai);
    EXPECT_FALSE(ai->flinch);
    EXPECT_FALSE(ai->cancelAttack);
    EXPECT_EQ(ai->followState, AIState::Pausing);
    seconds(0.3f);
    EXPECT_LT(tiger->health, 500);
}

TEST_F(Monster, APlayersFlinchingAttackHurtsAndStaggersTheMonster) {
    world.writeTemplate("Swipe", R"({"name": "Swipe", "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "SphereCollider", "isTrigger": true, "radius": 1},
      {"type": "BulletStatusC", "damage": 30, "damageMax": 30, "variance": 0, "flinch": true, "Popup": "Pop"}]})");
    floor();
    StatusC* tiger = player({0, 0.08f, 8});
    AIsetC* ai = wolf({0, 0.08f, 0});
    engine.runFrames(5);
    ASSERT_EQ(ai->followState, AIState::Moving);
    Object* swipe =
        engine.instantiate(engine.templates().get("Swipe"), ai->transform().position() + glm::vec3(0, 1, 0),
                           glm::quat(1, 0, 0, 0));
    swipe->getComponent<BulletStatusC>()->Setting(tiger->atk, tiger->matk, "Player", &tiger->object());
    engine.runFrames(3);
    // The wolf's def and the player's atk are left at their defaults, and the swipe's full 30
    // comes off: 120 - 30 = 90.
    EXPECT_EQ(ai->getComponent<StatusC>()->health, 90);
    EXPECT_TRUE(ai->flinch);
}

// ---------------------------------------------------------------- freezing and losing the target

TEST_F(Monster, FreezeAllIdlesEveryMonsterAtOnceAndClearingItLetsThemResume) {
    floor();
    player({0, 0.08f, 10});
    AIsetC* a = wolf({-3, 0.08f, 0}, 120, true, "WolfA");
    AIsetC* b = wolf({3, 0.08f, 0}, 120, true, "WolfB");
    engine.runFrames(10);
    ASSERT_EQ(a->followState, AIState::Moving);
    ASSERT_EQ(b->followState, AIState::Moving);
    // One static flag for all monsters. It outlives the world, so CreatureWorld resets it on
    // construction and on destruction, and a test that stops half way leaves nothing frozen for
    // the next.
    GlobalConditionC::freezeAll = true;
    engine.runFrame();
    // Read after a frame with the flag set, when the wolves have already stopped; a position read
    // before it could still change by a step.
    const glm::vec3 heldA = a->transform().position();
    engine.runFrames(30);
    EXPECT_EQ(a->followState, AIState::Idle);
    EXPECT_EQ(b->followState, AIState::Idle);
    EXPECT_EQ(a->transform().position(), heldA);
    GlobalConditionC::freezeAll = false;
    engine.runFrame();
    EXPECT_EQ(a->followState, AIState::Moving);  // from Idle, noticing the player again
    EXPECT_EQ(b->followState, AIState::Moving);
}

TEST_F(Monster, ATargetThatIsGoneSendsTheChaserBackToIdle) {
    StatusC* tiger = player({0, 0, 10});
    AIsetC* ai = wolf({0, 0, 0}, 120, false);
    engine.runFrame();
    ASSERT_EQ(ai->followState, AIState::Moving);
    engine.destroy(&tiger->object());
    engine.runFrames(2);
    EXPECT_EQ(ai->followTarget.get(), nullptr);
    EXPECT_EQ(ai->followState, AIState::Idle);
}

// ---------------------------------------------------------------- set-up and variants

TEST_F(Monster, StartingHandsItsAnimationSettingsToItsStatus) {
    AIsetC* ai = wolf({0, 0, 0}, 120, false);
    engine.runFrame();
    StatusC* s = ai->getComponent<StatusC>();
    // Neither body() nor wolf() sets a tag or a mainModel, so these values come from the AI's own
    // start.
    EXPECT_EQ(ai->object().tag(), "Enemy");
    EXPECT_EQ(s->mainModel.get(), &ai->object());
    EXPECT_FALSE(s->useMecanim);
    EXPECT_TRUE(ai->object().getComponent<Animation>()->isPlaying("idle"));
}

TEST_F(Monster, WithAnAnimatorItDrivesTheRunAndHurtParameters) {
    player({0, 0, 10});
    Object* o = body("Wolf", {0, 0, 0});
    statusOn(o, "Wolf", 120);
    auto* animator = o->addComponent<Animator>();
    // There is no Animation component here, so the parameters are what shows the AI's state. The
    // player is 10 away and the wolf has no mover, so no attack can start and disturb them.
    animator->parameters = {{"run", AnimatorParameterType::Bool}, {"hurt", AnimatorParameterType::Bool}};
    auto* ai = o->addComponent<AIsetC>();
    ai->useMecanim = true;
    o->setActive(true);
    engine.runFrames(2);
    EXPECT_EQ(ai->animator.get(), animator);
    EXPECT_TRUE(ai->getComponent<StatusC>()->useMecanim);
    EXPECT_TRUE(animator->getBool("run"));
    flinch(ai);
    engine.runFrame();
    EXPECT_TRUE(animator->getBool("hurt"));
    // With the frame above this makes 13, one past the 12 frames of the hold, so the parameter
    // must be false again.
    engine.runFrames(12);
    EXPECT_FALSE(animator->getBool("hurt"));
}

TEST_F(Monster, ASkillLandsOnTheTargetAfterItsCastAndOnlyWithinItsReach) {
    StatusC* tiger = player({0, 0, 8});
    AIsetC* ai = wolf({0, 0, 0}, 120, false);
    ai->detectRange = 0.0f;  // keep it standing: only the skill acts
    engine.runFrame();
    // Set by hand, since a detect range of 0 keeps the wolf from picking the player itself. The
    // skill needs a target both to measure its reach, 8 units here, and to know where to land.
    ai->followTarget = &tiger->object();
    const TemplateRef skill{&engine.templates().get("Bite")};

    ai->ActivateSkill(skill, 0.5f, 0.5f, "attack", 7.0f, true);  // out of reach
    EXPECT_FALSE(ai->isCastingSkill());
    ai->ActivateSkill(skill, 0.5f, 0.5f, "attack", 9.0f, true);
    EXPECT_TRUE(ai->isCastingSkill());
    EXPECT_TRUE(ai->freeze);
    // 0.45 s is 27 of the cast's 30 frames, so about 3 remain; the loop counts them, with one
    // either way allowed for rounding.
    seconds(0.45f);
    EXPECT_EQ(bites(), 0);
    int frames = 0;
    while (bites() == 0 && frames < 10) {
        engine.runFrame();
        ++frames;
    }
    ASSERT_EQ(bites(), 1);
    EXPECT_NEAR(frames, 3, 1);
    EXPECT_EQ(engine.findComponent<BulletStatusC>()->transform().position(), tiger->transform().position());
    seconds(0.5f);
    EXPECT_FALSE(ai->isCastingSkill());
    EXPECT_FALSE(ai->freeze);
    EXPECT_LT(tiger->health, 500);
}

}  // namespace
}  // namespace vel::test
