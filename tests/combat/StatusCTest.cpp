/*
 * Checks how a StatusC takes hits, heals, gains levels, falls, dies and hands its numbers to the
 * store, inside a real engine world. The tests build a character through the Status fixture, write
 * its public fields, call a method and then read back the fields, the log, the store or the
 * objects found by tag. What a call does at once is checked straight after it, while the removal
 * of a dead object shows only after a frame has run, so the order of calls and frames matters.
 * Level progress comes from a GameCntroller, which a test has to create when it needs one.
 */
#include <gtest/gtest.h>

#include <climits>

#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "level/GameCntroller.h"
#include "platform/ReflectionBuilder.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Writes down what the dying object and the level looked like when the death message arrived.
class DeathWitness : public Component {
    // Lets a test see the middle of a death: the handler runs while the death is still being
    // processed and records the state at that moment, which can't be read once the call has
    // returned.
    VEL_COMPONENT(DeathWitness)
  public:
    // Static, so it outlives the component and its world; SetUp empties it, or entries from one
    // test would show up in the next.
    static inline std::vector<std::string> seen;
    void Died() {
        auto* status = getComponent<StatusC>();
        // The handle is empty when no level exists, and the null check below then records "level
        // on", the same text as for a level still running.
        GameCntroller* level = GameCntroller::ins.get();
        seen.push_back("health " + std::to_string(status->health) +
                       (level && level->levelCompleted ? ", level over" : ", level on"));
    }
};
// The death message is found by its text name, so "Died" here has to match the sendMsgWhenDead
// value the tests use.
VEL_REFLECT(DeathWitness) {
    r.op("Died", &DeathWitness::Died);
}

// Each test gets its own world and store, but the flags of GlobalConditionC are static and are
// therefore reset both before and after a test. The "Corpse" template is written in SetUp so that
// any test can use it as a death body.
struct Status : ::testing::Test {
    void SetUp() override {
        DeathWitness::seen.clear();
        GlobalConditionC::resetAll();
        world.writeTemplate("Corpse", R"({"name": "Corpse", "tag": "Corpse"})");
    }
    void TearDown() override { GlobalConditionC::resetAll(); }

    // Without a name the object is called after its tag while characterName stays empty. The
    // fields keep their defaults, such as 100 health, until the test changes them, and no frame
    // has run when the character is returned.
    StatusC* character(const std::string& tag, const std::string& name = "") {
        Object* o = engine.createObject(name.empty() ? tag : name);
        o->setTag(tag);
        auto* s = o->addComponent<StatusC>();
        s->characterName = name;
        return s;
    }
    // The controller can be found through GameCntroller::ins as soon as it has been added; several
    // tests kill a character without running a frame first and still see the level change.
    GameCntroller* levelController() {
        Object* o = engine.createObject("GameController");
        return o->addComponent<GameCntroller>();
    }
    int corpses() const { return static_cast<int>(engine.findAllWithTag("Corpse").size()); }

    // Must stay declared before engine, since members are initialised in declaration order and the
    // reference below is bound to this world.
    TestWorld world;
    Engine& engine = *world;
};

// Net damage is the amount minus def, addDef and buffDef: 30 - (5 + 3 + 2) = 20 takes 100 health
// to 80. In the last row INT_MAX - (-1) wraps to -2147483648, and taking that from 100 wraps again
// to a negative health, so the hit kills instead of healing.
TEST_F(Status, DamageIsReducedByEveryPhysicalDefence) {
    struct Case {
        int amount, def, addDef, buffDef, health;
        int expectHealth;
        const char* expectNet;
        bool expectDead;
    };
    const Case cases[] = {
        {30, 5, 3, 2, 100, 80, "20", false},
        {5, 5, 3, 2, 100, 105, "-5", false},  // a weak hit heals, past the maximum
        {30, 5, 3, 2, 21, 1, "20", false},
        {30, 5, 3, 2, 20, 0, "20", true},  // exactly 0 kills
        {500, 0, 0, 0, 20, 0, "500", true},
        {INT_MAX, -1, 0, 0, 100, 0, "-2147483648", true},  // net damage wraps around like any int
    };
    for (const Case& c : cases) {
        // The element must make no difference, not even a negative one, so each row is repeated
        // with three values and a fresh character.
        for (int element : {0, 3, -7}) {
            SCOPED_TRACE(std::to_string(c.amount) + " against health " + std::to_string(c.health) +
                         ", element " + std::to_string(element));
            StatusC* s = character("Ally");
            s->def = c.def;
            s->addDef = c.addDef;
            s->buffDef = c.buffDef;
            s->health = c.health;
            // The returned text is the net damage, not the health lost: 500 against 20 health
            // still gives "500".
            EXPECT_EQ(s->OnDamage(c.amount, element), c.expectNet);
            EXPECT_EQ(s->health, c.expectHealth);
            EXPECT_EQ(s->isDead(), c.expectDead);
            // A killing hit also switches the component off, unlike a fatal fall, which is covered
            // further down.
            EXPECT_EQ(s->enabled(), !c.expectDead);
        }
    }
}

// The three magic defences add up to 150, far above the hit of 30, so counting even one of them
// would turn the damage into healing. The element is non-zero to show that it doesn't bring them
// in.
TEST_F(Status, MagicDefencesPlayNoPartInAHit) {
    StatusC* s = character("Ally");
    s->mdef = 50;
    s->addMdef = 50;
    s->buffMdef = 50;
    EXPECT_EQ(s->OnDamage(30, 2), "30");
    EXPECT_EQ(s->health, 70);
}

// The sum is capped from above but not from below: 90 + 30 stops at 100, while 10 - 30 is left at
// -20.
TEST_F(Status, HealStopsAtTheTotalsAndNeverKills) {
    struct Case {
        int health, mana, hp, mp;
        int expectHealth, expectMana;
    };
    const Case cases[] = {
        {50, 50, 30, 20, 80, 70},
        {90, 95, 30, 10, 100, 100},
        {400, 100, 50, 0, 100, 100},   // health written above a stale total comes back down to it
        {10, 10, -30, -30, -20, -20},  // negative healing hurts without a death check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health) + " + " + std::to_string(c.hp));
        StatusC* s = character("Ally");
        s->health = c.health;
        s->mana = c.mana;
        s->Heal(c.hp, c.mp);
        EXPECT_EQ(s->health, c.expectHealth);
        EXPECT_EQ(s->mana, c.expectMana);
    }
    // A death would remove its object by the end of this frame, so finding four allies shows that
    // the one at -20 health was not killed.
    engine.runFrame();
    EXPECT_EQ(engine.findAllWithTag("Ally").size(), 4u);
}

// maxHealth is a float and the total an int: 150.9 with addHP 10 gives 160. Health 400 and mana
// 100 are then cut to the totals 160 and 55. The attack sums follow the same call: 7 + 3 = 10 and
// 4 - 1 = 3.
TEST_F(Status, TotalsRoundMaxHealthDownAndClampHealthAndMana) {
    StatusC* s = character("Ally");
    s->atk = 7;
    s->buffAtk = 3;
    s->matk = 4;
    s->buffMatk = -1;
    s->maxHealth = 150.9f;
    s->addHP = 10;
    s->maxMana = 50;
    s->addMP = 5;
    s->health = 400;
    s->mana = 100;
    s->CalculateStatus();
    EXPECT_EQ(s->addAtk, 10);
    EXPECT_EQ(s->addMatk, 3);
    EXPECT_EQ(s->totalMaxHealth, 160);
    EXPECT_EQ(s->totalMaxMana, 55);
    EXPECT_EQ(s->health, 160);
    EXPECT_EQ(s->mana, 55);

    // Truncation would give 0 here, so -1 tells the two roundings apart; health follows the total
    // down below zero.
    s->maxHealth = -0.5f;  // rounding down, not toward zero
    s->addHP = 0;
    s->CalculateStatus();
    EXPECT_EQ(s->totalMaxHealth, -1);
    EXPECT_EQ(s->health, -1);
}

// Starting from 30 health and no mana shows that a level-up refills to the new totals instead of
// adding the gain to what was left, which would give 50 health rather than 120.
TEST_F(Status, OneLevelUpRaisesAndRefillsEverything) {
    StatusC* s = character("Player");
    s->health = 30;
    s->mana = 0;
    s->gainEXP(100);
    EXPECT_EQ(s->level, 2);
    EXPECT_EQ(s->exp, 0);
    EXPECT_EQ(s->maxExp, 125);
    EXPECT_FLOAT_EQ(s->maxHealth, 120.0f);
    EXPECT_EQ(s->maxMana, 110);
    EXPECT_EQ(s->totalMaxHealth, 120);
    EXPECT_EQ(s->health, 120);
    EXPECT_EQ(s->totalMaxMana, 110);
    EXPECT_EQ(s->mana, 110);
    EXPECT_EQ(s->statusPoint, 5);
    EXPECT_EQ(s->skillPoint, 1);
}

// Each level is paid at the current maxExp, which then grows by a quarter in integer arithmetic. A
// gain of 250 pays 100 and then 125, leaving 25 at level 3, where 125 * 125 / 100 = 156. maxHealth
// rises by 20 a level, and the 5 status points are granted for each level passed.
TEST_F(Status, ExperienceCascadesThroughAsManyLevelsAsItPaysFor) {
    struct Case {
        int gain;
        int level, exp, maxExp;
        float maxHealth;
    };
    const Case cases[] = {
        {99, 1, 99, 100, 100.0f},
        {250, 3, 25, 156, 140.0f},  // 100 -> 125 -> 156
        {100 + 125 + 156, 4, 0, 195, 160.0f},
        {-50, 1, -50, 100, 100.0f},  // a negative grant lowers exp, never the level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gain " + std::to_string(c.gain));
        StatusC* s = character("Player");
        s->gainEXP(c.gain);
        EXPECT_EQ(s->level, c.level);
        EXPECT_EQ(s->exp, c.exp);
        EXPECT_EQ(s->maxExp, c.maxExp);
        EXPECT_FLOAT_EQ(s->maxHealth, c.maxHealth);
        EXPECT_EQ(s->statusPoint, 5 * (c.level - 1));
    }
}

// The argument is the experience left after the first level has been paid for, so level 2 comes
// unconditionally. Then 300 - 125 = 175 pays for level 3, 175 - 156 = 19 for level 4, and 19 is
// short of 195.
TEST_F(Status, ADirectLevelUpAlsoCascades) {
    StatusC* s = character("Player");
    s->LevelUp(300);  // 300 left over at 125, then 175 at 156
    EXPECT_EQ(s->level, 4);
    EXPECT_EQ(s->exp, 19);
    EXPECT_EQ(s->maxExp, 195);
}

// The grant takes 200,000 level-ups in a row at a price of 1 each, so the cascade must not nest a
// call per level or the stack would run out.
TEST_F(Status, ASmallMaxExpThatNeverGrowsStillEndsAHugeGrant) {
    StatusC* s = character("Player");
    s->maxExp = 1;  // 1 * 125 / 100 stays 1
    s->gainEXP(200000);
    EXPECT_EQ(s->level, 200001);
    EXPECT_EQ(s->exp, 0);
    EXPECT_EQ(s->maxExp, 1);
}

// A price of zero or less never uses up the experience, so the cascade would not end by itself; it
// stops with an error and leaves exp as it was. In the last row one level is paid first, then
// 2,500,000,000 wraps to -1,794,967,296, and dividing by 100 gives -17949672.
TEST_F(Status, AMaxExpBelowOneStopsTheLevelUpAndKeepsTheExperience) {
    struct Case {
        int maxExp, gain;
        int level, exp, maxExpAfter;
    };
    const Case cases[] = {
        {0, 10, 1, 10, 0},
        {-5, 10, 1, 10, -5},
        // 20,000,000 * 125 wraps past the int range: the grown maxExp turns negative
        {20000000, 20000000, 2, 0, -17949672},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("maxExp " + std::to_string(c.maxExp));
        // Opened anew for each row, so an error logged by an earlier row can't satisfy the check.
        LogCapture log;
        StatusC* s = character("Player", "Hero");
        s->maxExp = c.maxExp;
        s->gainEXP(c.gain);
        EXPECT_EQ(s->level, c.level);
        EXPECT_EQ(s->exp, c.exp);
        EXPECT_EQ(s->maxExp, c.maxExpAfter);
        EXPECT_TRUE(log.contains("Level-up of 'Hero' stopped: maxExp is", LogLevel::Error));
    }
}

// The amount is a percentage of maxHealth, not of current health: 30% of 150.5 is 45.15, taken as
// 45, so 100 drops to 55. A negative amount heals, and with freezeAll set neither health nor the
// log changes.
TEST_F(Status, FallsTakeAShareOfMaxHealthUnlessEverythingIsFrozen) {
    struct Case {
        float maxHealth;
        int health, amount;
        bool frozen;
        int expectHealth;
        const char* expectLog;  // nullptr: nothing logged
    };
    const Case cases[] = {
        {150.5f, 100, 30, false, 55, "Falling 45"},
        {150.5f, 100, 30, true, 100, nullptr},
        {100.0f, 50, -10, false, 60, "Falling -10"},
        {100.0f, 100, 7, false, 93, "Falling 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + "% of " + std::to_string(c.maxHealth));
        LogCapture log;
        // This flag is static, so each row sets it explicitly, including back to false after the
        // frozen one.
        GlobalConditionC::freezeAll = c.frozen;
        StatusC* s = character("Ally");
        s->maxHealth = c.maxHealth;
        s->health = c.health;
        s->def = 1000;  // defence plays no part
        s->FallingDamage(c.amount);
        EXPECT_EQ(s->health, c.expectHealth);
        if (c.expectLog) {
            // The exact count also shows that creating the character and setting its fields log
            // nothing.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
            EXPECT_EQ(log.lines()[0].text, c.expectLog);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

// A fall of 30 against 20 health stops at 0 and removes the object at the end of the frame, yet
// isDead() stays false and the component stays enabled. Code that looks for deaths through
// isDead() won't see this one.
TEST_F(Status, AFatalFallKillsButLeavesTheStatusSwitchedOn) {
    StatusC* s = character("Ally");
    s->health = 20;
    Handle<Object> body(&s->object());
    s->FallingDamage(30);
    EXPECT_EQ(s->health, 0);
    EXPECT_FALSE(s->isDead());
    EXPECT_TRUE(s->enabled());
    EXPECT_TRUE(body);
    engine.runFrame();
    EXPECT_FALSE(body);
}

// The body appears during OnDamage, at the victim's position and rotation, while the victim itself
// lasts until the frame ends. For that moment both exist, and the handle turns empty only after
// runFrame().
TEST_F(Status, AKilledObjectStaysUntilTheEndOfTheFrameAndLeavesItsBody) {
    StatusC* s = character("Ally");
    s->transform().setPosition({3, 0, 4});
    s->transform().setEulerAngles({0, 90, 0});
    s->deathBody.target = &engine.templates().get("Corpse");
    Handle<Object> victim(&s->object());
    s->OnDamage(1000, 0);
    EXPECT_TRUE(victim);
    ASSERT_EQ(corpses(), 1);
    Object* corpse = engine.findWithTag("Corpse");
    EXPECT_EQ(corpse->transform().position(), glm::vec3(3, 0, 4));
    EXPECT_NEAR(corpse->transform().eulerAngles().y, 90.0f, 1e-3f);
    engine.runFrame();
    EXPECT_FALSE(victim);
    EXPECT_EQ(corpses(), 1);
}

TEST_F(Status, ADeathWithoutABodyIsOnlyNotedInTheLog) {
    LogCapture log;
    StatusC* s = character("Ally");
    Handle<Object> victim(&s->object());
    s->Death();
    EXPECT_TRUE(log.contains("This Object didn't assign the Death Body", LogLevel::Info));
    engine.runFrame();
    EXPECT_FALSE(victim);
}

// The witness must read health 0 but the level still running, although levelCompleted is true once
// OnDamage returns. That fixes the order: health is set, the own object is told, then the level.
TEST_F(Status, TheDeathMessageReachesTheOwnObjectFirst) {
    GameCntroller* level = levelController();
    StatusC* s = character("Player");
    s->object().addComponent<DeathWitness>();
    s->sendMsgWhenDead = "Died";
    s->OnDamage(500, 0);
    EXPECT_EQ(DeathWitness::seen, (std::vector<std::string>{"health 0, level on"}));
    EXPECT_TRUE(level->levelCompleted);

    StatusC* quiet = character("Ally");  // a message nobody takes is no error
    quiet->sendMsgWhenDead = "NobodyListens";
    LogCapture log;
    quiet->Death();
    EXPECT_FALSE(log.contains("NobodyListens", LogLevel::Error));
}

// Deaths of other tags must leave the level running. The player's death completes it at once but
// shows the panel later, so the checks at 2.4 and 2.6 seconds sit on either side of the delay.
TEST_F(Status, ThePlayersDeathFailsTheLevel) {
    GameCntroller* level = levelController();
    Object* failPanel = engine.createObject("FailPanel");
    failPanel->setActive(false);
    level->canvasFail = failPanel;
    engine.runFrame();
    character("Ally")->Death();
    character("Enemy", "Wolf")->Death();
    EXPECT_FALSE(level->levelCompleted);

    character("Player")->OnDamage(500, 0);
    EXPECT_TRUE(level->levelCompleted);
    engine.runSeconds(2.4);
    EXPECT_FALSE(failPanel->activeSelf());
    engine.runSeconds(0.2);  // the failure panel comes up 2.5 seconds after the death
    EXPECT_TRUE(failPanel->activeSelf());
}

// The store counter is keyed by characterName and carries on from its saved value, so 4 becomes 5
// and then 6. EnemyCount belongs to the level instead and adds up enemies of different names,
// which is why the bear raises it to 3 while "Wolf" stays at 6.
TEST_F(Status, EnemyDeathsCountUnderTheirNameAndInTheLevel) {
    GameCntroller* level = levelController();
    world.store.setInt("Wolf", 4);
    character("Enemy", "Wolf")->OnDamage(500, 0);
    StatusC* second = character("Enemy", "Wolf");
    second->OnDamage(500, 0);
    EXPECT_EQ(world.store.getInt("Wolf"), 6);
    EXPECT_EQ(second->lastKillCount(), 6);
    EXPECT_EQ(level->EnemyCount, 2);

    character("Ally", "Wolf")->OnDamage(500, 0);  // allies count nowhere
    character("Enemy", "Bear")->OnDamage(500, 0);
    EXPECT_EQ(world.store.getInt("Wolf"), 6);
    EXPECT_EQ(world.store.getInt("Bear"), 1);
    EXPECT_EQ(level->EnemyCount, 3);
}

// No frame runs between the hits, so the object is still there for the second one. Each hit that
// leaves health at zero goes through the whole death, with its own kill count and its own body.
TEST_F(Status, TwoHitsAfterDeathInOneFrameRunTheDeathTwice) {
    GameCntroller* level = levelController();
    StatusC* s = character("Enemy", "Wolf");
    s->deathBody.target = &engine.templates().get("Corpse");
    s->OnDamage(500, 0);
    s->OnDamage(10, 0);  // the blast catches the same target before it is gone
    EXPECT_EQ(s->health, 0);
    EXPECT_EQ(world.store.getInt("Wolf"), 2);
    EXPECT_EQ(level->EnemyCount, 2);
    EXPECT_EQ(corpses(), 2);
}

TEST_F(Status, ADeathOutsideALevelStillCompletes) {
    // Holds the premise of the test: a controller surviving from elsewhere would hide the path
    // without a level.
    ASSERT_FALSE(GameCntroller::ins);
    LogCapture log;
    StatusC* enemy = character("Enemy", "Wolf");
    enemy->deathBody.target = &engine.templates().get("Corpse");
    StatusC* player = character("Player");
    Handle<Object> enemyObject(&enemy->object()), playerObject(&player->object());
    enemy->OnDamage(500, 0);
    player->OnDamage(500, 0);
    EXPECT_EQ(world.store.getInt("Wolf"), 1);  // the kill counter lives in the store, not the level
    EXPECT_EQ(corpses(), 1);
    // One message for each death, the enemy's and the player's; only the enemy has a body
    // assigned, hence one corpse.
    EXPECT_EQ(log.count("No level controller"), 2);
    engine.runFrame();
    EXPECT_FALSE(enemyObject);
    EXPECT_FALSE(playerObject);
}

// Instantiating fills the fields, but the name and the totals are worked out in the first frame:
// 80.5 is rounded down and addHP 2 makes 82, which also cuts the health of 200. The later hit does
// 100 - 4 = 96, enough to kill, and is counted under characterName, not the template's name.
TEST_F(Status, ATemplateSetsUpTheStatusAndItsNameAtFirstActivation) {
    world.writeTemplate("Wolf", R"({"name": "WolfTemplate", "tag": "Enemy", "components": [
        {"type": "DeathWitness"},
        {"type": "StatusC", "characterName": "Grey Wolf", "maxHealth": 80.5, "health": 200, "def": 4,
         "addHP": 2, "deathBody": "Corpse", "sendMsgWhenDead": "Died", "canControl": false}]})");
    Object* wolf = engine.instantiate(engine.templates().get("Wolf"));
    auto* s = wolf->getComponent<StatusC>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(wolf->name(), "WolfTemplate");
    engine.runFrame();
    EXPECT_EQ(wolf->name(), "Grey Wolf");
    EXPECT_EQ(s->totalMaxHealth, 82);
    EXPECT_EQ(s->health, 82);
    EXPECT_FALSE(s->canControl);

    s->OnDamage(100, 0);
    EXPECT_EQ(DeathWitness::seen, (std::vector<std::string>{"health 0, level on"}));
    EXPECT_EQ(world.store.getInt("Grey Wolf"), 1);
    EXPECT_EQ(corpses(), 1);
}

// The values differ from a new character's, so a key filled from a default would be noticed.
// maxHealth is stored as a float and keeps its half point.
TEST_F(Status, SaveDataHandsTheStatisticsOver) {
    StatusC* s = character("Player", "Tiger");
    s->level = 7;
    s->maxExp = 303;
    s->maxHealth = 220.5f;
    s->statusPoint = 30;
    LogCapture log;
    s->SaveData();
    EXPECT_EQ(world.store.getInt("PreviousSave"), 10);
    EXPECT_EQ(world.store.getString("TempName"), "Tiger");
    EXPECT_EQ(world.store.getInt("TempPlayerLevel"), 7);
    EXPECT_EQ(world.store.getInt("TempPlayerMaxEXP"), 303);
    EXPECT_FLOAT_EQ(world.store.getFloat("TempPlayerMaxHP"), 220.5f);
    EXPECT_EQ(world.store.getInt("TempPlayerSTP"), 30);
    EXPECT_TRUE(log.contains("Saved", LogLevel::Info));
}

}  // namespace
}  // namespace vel::test
