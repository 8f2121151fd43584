/*
 * Checks how a BulletStatusC is armed, whom it strikes and what a hit sets off: damage, criticals,
 * blast, life drain, pop-ups, flinch and the report to the level. A test builds a small template,
 * places combatants within reach, steps the world and compares health, pop-up texts and the
 * carrier's own state. The standard attack deals 20 here, so many expected numbers are 20 less a
 * defence, or 20 doubled. Random draws go through a replaceable source, set to fix a roll and
 * cleared to get real dice back. Loops that strike in one shared world move each case 10 units
 * along x.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "CombatTestKit.h"
#include "combat/BulletShotC.h"
#include "combat/ShowEnemyHealthC.h"
#include "level/GameCntroller.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "player/ARPGcameraC.h"

namespace vel::test {
namespace {

struct Carrier : ::testing::Test, CombatWorld {
    // Every draw at one end of its range: the lowest possible or the highest possible roll.
    void rollLowest() {
        Random::of(engine).setSource([](int lo, int) { return lo; });
    }
    // The upper bound is exclusive, so a draw from 10 to 20 gives 19 at most. An empty range such
    // as 10 to 10 gives its lower bound.
    void rollHighest() {
        Random::of(engine).setSource([](int lo, int hi) { return hi > lo ? hi - 1 : lo; });
    }
    GameCntroller* levelController() {
        Log::setQuiet(true);
        return engine.createObject("GameController")->addComponent<GameCntroller>();
    }
    // Stands 20 units behind the origin, where the attacks start, so the shooter is out of the way
    // of the hit itself. The health is a parameter because the drain tests need a shooter with
    // something to regain.
    Object* shooterWith(int health) {
        StatusC* s = combatant("Tiger", "Player", {0, 0, -20}, health);
        return &s->object();
    }
};

// ---------------------------------------------------------------- arming

TEST_F(Carrier, ArmingRollsTheTotalFromTheRangeTheSpreadAndTheAttackValue) {
    struct Case {
        const char* name;
        const char* fields;  // on a carrier with the component's own defaults
        int roll;            // -1 lowest, +1 highest, 0 real dice
        int str, mag;
        int total;
        // The first activation bounds the spread to 1 through 100: 0 becomes 1, 200 becomes 100
        // and 15 stays as it is.
        int varianceAfterStart;
    };
    // The spread is a percentage drawn from 100 - variance up to, but not including, 100 +
    // variance. With the default 15 that is 85 to 114, and integer division drops the rest: 85 x
    // 10 / 100 = 8 and 114 x 19 / 100 = 21. The last two cases fix the base at 10, so the sum
    // shows which attack value was added: 10 + 50 = 60 for strength, 10 + 7 = 17 for magic.
    const Case cases[] = {
        {"defaults, lowest rolls", "", -1, 0, 0, 8, 15},   // 85 x 10 / 100
        {"defaults, highest rolls", "", 1, 0, 0, 21, 15},  // 114 x 19 / 100
        {"no spread, a range of one", R"(, "variance": 0, "damage": 10, "damageMax": 10)", 0, 0, 0, 10, 1},
        {"wide spread, lowest: the total heals", R"(, "variance": 200)", -1, 0, 0, -10,
         100},                                                               // -100 x 10 / 100
        {"wide spread, highest", R"(, "variance": 200)", 1, 0, 0, 56, 100},  // 299 x 19 / 100
        {"physical attack takes strength", R"(, "variance": 0, "damage": 10, "damageMax": 10)", 0, 50, 7, 60,
         1},
        {"magic attack takes magic attack",
         R"(, "variance": 0, "damage": 10, "damageMax": 10, "AttackType": "Magic")", 0, 50, 7, 17, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A template name of its own keeps one case from being served the fields of another.
        const std::string name = "Plain" + std::to_string(n++);
        world.writeTemplate(name, std::string(R"({"name": "Claw", "components": [{"type": "BulletStatusC")") +
                                      c.fields + "}]}");
        // Drops the fixed source left by the case before; without this a case with roll 0 would
        // not get real dice.
        Random::of(engine).setSource({});
        if (c.roll < 0) rollLowest();
        if (c.roll > 0) rollHighest();
        auto* carrier = engine.instantiate(engine.templates().get(name))->getComponent<BulletStatusC>();
        carrier->Setting(c.str, c.mag, "Enemy", nullptr);
        EXPECT_EQ(carrier->totalDamage, c.total);
        EXPECT_EQ(carrier->shooterTag, "Enemy");
        engine.runFrame();  // first activation: the spread is bounded for later arming only
        EXPECT_EQ(carrier->totalDamage, c.total);
        EXPECT_EQ(carrier->variance, c.varianceAfterStart);
    }
}

TEST_F(Carrier, RealDiceKeepADefaultTotalWithinEightAndTwentyOne) {
    world.writeTemplate("Plain", R"({"name": "Claw", "components": [{"type": "BulletStatusC"}]})");
    auto* carrier = engine.instantiate(engine.templates().get("Plain"))->getComponent<BulletStatusC>();
    // Both starting values lie outside the reachable range, so the first arming replaces them.
    int low = 1000, high = -1000;
    // Of the 300 pairs of spread and base, 5 give a total of 8 (base 10, spread 85 to 89) and 4
    // give 21 (base 19, spread 111 to 114). Even dice should therefore meet the rarer end about 27
    // times in 2000 armings, which makes the exact comparisons below dependable. Arming again
    // replaces the total and does not add to it.
    for (int i = 0; i < 2000; ++i) {
        carrier->Setting(0, 0, "Player", nullptr);
        low = std::min(low, carrier->totalDamage);
        high = std::max(high, carrier->totalDamage);
    }
    EXPECT_EQ(low, 8);
    EXPECT_EQ(high, 21);
}

// ---------------------------------------------------------------- sides

TEST_F(Carrier, StrikesOnlyTheOtherSideAndFliesThroughEverythingElse) {
    struct Case {
        const char* side;
        const char* targetTag;
        bool strikes;
    };
    // The relation is not symmetric: the enemy side strikes both Player and Ally, while the player
    // side strikes Enemy alone. A side that is neither of the two, such as Wall, strikes nobody.
    const Case cases[] = {
        {"Player", "Enemy", true}, {"Enemy", "Player", true},    {"Enemy", "Ally", true},
        {"Player", "Ally", false}, {"Player", "Player", false},  {"Player", "Untagged", false},
        {"Enemy", "Enemy", false}, {"Enemy", "Untagged", false}, {"Wall", "Enemy", false},
    };
    const Template& bite = attackTemplate("");
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " against " + c.targetTag);
        // Carriers that strike nothing stay in the world, so each case needs ground that earlier
        // ones cannot reach.
        x += 10;
        StatusC* target = combatant("Target", c.targetTag, {x, 0, 0.5f});
        Handle<BulletStatusC> carrier(attack(bite, {x, 0, 0}, c.side, nullptr));
        step(3);
        EXPECT_EQ(target->health, c.strikes ? 80 : 100);
        EXPECT_EQ(static_cast<bool>(carrier), !c.strikes);  // used up by its one hit
    }
}

TEST_F(Carrier, AnEnemyWithoutAStatusOnTheStruckObjectIsReportedAndFlownThrough) {
    LogCapture log;
    Log::setQuiet(true);
    wall({0, 0, 0.5f}, {1, 1, 1}, "Enemy");  // a rock tagged as a creature by mistake
    // The box spans z from 0 to 1 and so touches the carrier. Contact without a status must not
    // count as its one hit, which is why the carrier is still there afterwards.
    Handle<BulletStatusC> carrier(attack(attackTemplate(""), {0, 0, 0}, "Player", nullptr));
    step(2);
    EXPECT_TRUE(carrier);
    EXPECT_TRUE(log.contains("has no StatusC", LogLevel::Error));
    EXPECT_TRUE(popups().empty());
}

// ---------------------------------------------------------------- one hit, step by step

TEST_F(Carrier, PlayerHitShowsTheDamageAtTheTargetFlinchesItAndReportsItToTheLevel) {
    GameCntroller* level = levelController();
    Object* shooter = shooterWith(100);
    // The display sits on the shooter's object, and the hit has to open it there without the test
    // calling it.
    auto* display = shooter->addComponent<ShowEnemyHealthC>();
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 0.5f}, 100, 5);
    wolf->maxHealth = 150.7f;
    // A quarter turn about y points the carrier along the x axis while the wolf stands along +Z.
    // This separates two results: the pop-up copies the carrier's rotation, but the flinch goes
    // along +Z, towards the target, and not along the way the carrier faces.
    const glm::quat turned = Transform::fromEuler({0, 90, 0});
    Handle<BulletStatusC> carrier(attack(attackTemplate(R"("hitEffect": "Spark", "flinch": true)"), {0, 0, 0},
                                         "Player", shooter, 0, turned));

    step(2);

    // The wolf's defence of 5 comes off the 20, leaving 15.
    EXPECT_EQ(wolf->health, 85);
    ASSERT_EQ(popups().size(), 1u);
    DamagePopupC* popup = popups()[0];
    EXPECT_EQ(popup->damage, "15");
    EXPECT_FALSE(popup->critical);
    EXPECT_EQ(popup->fontStyle.normal.textColor, kTemplateColour);
    EXPECT_NEAR(glm::distance(popup->transform().position(), glm::vec3(0, 0, 0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(popup->transform().rotation(), turned), 1.0f, 1e-5f);

    ASSERT_EQ(count("Spark"), 1);
    // The spark appears where the attack is, at the origin, whereas the pop-up above appears at
    // the target.
    EXPECT_NEAR(glm::length(engine.findWithTag("Spark")->transform().position()), 0.0f, 1e-5f);
    ASSERT_EQ(FlinchLog::directions.size(), 1u);
    EXPECT_NEAR(glm::distance(FlinchLog::directions[0], glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

    EXPECT_EQ(level->MyEnemy.get(), &wolf->object());
    EXPECT_TRUE(display->showing());
    EXPECT_EQ(display->shownHealth(), 85);
    EXPECT_FALSE(carrier);
}

TEST_F(Carrier, EnemyHitShowsARedNumberAtTheAttackAndTellsTheLevelNothing) {
    GameCntroller* level = levelController();
    StatusC* monster = combatant("Wolf", "Enemy", {0, 0, -20});
    // The monster gets a display so that a report sent by mistake would be visible; it has to stay
    // closed.
    auto* display = monster->object().addComponent<ShowEnemyHealthC>();
    StatusC* tiger = combatant("Tiger", "Player", {0, 0, 0.5f}, 100, 2);
    Handle<BulletStatusC> carrier(
        attack(attackTemplate(R"("criticalChance": 100)"), {0, 0, 0}, "Enemy", &monster->object()));

    step(2);

    // 20 - 2 = 18 is lost. Had the chance of 100 counted, the total would have doubled first and
    // 40 - 2 = 38 would be gone.
    EXPECT_EQ(tiger->health, 82);  // no critical on this side
    ASSERT_EQ(popups().size(), 1u);
    DamagePopupC* popup = popups()[0];
    EXPECT_EQ(popup->damage, "18");
    EXPECT_FALSE(popup->critical);
    EXPECT_EQ(popup->fontStyle.normal.textColor, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(glm::length(popup->transform().position()), 0.0f, 1e-5f);
    EXPECT_FALSE(level->MyEnemy);
    EXPECT_FALSE(display->showing());
    EXPECT_FALSE(carrier);
}

TEST_F(Carrier, AKillingHitStillReportsTheDyingEnemyAndCountsTheKillOnce) {
    GameCntroller* level = levelController();
    Image* bar = engine.createObject("EnemyBar")->addComponent<Image>();
    // Starts full, so that an empty bar later can come from nothing but the hit.
    bar->setFillAmount(1.0f);
    level->EnemyBar = bar;
    combatant("Wolf", "Enemy", {0, 0, 0.5f}, 10);
    // Two blasting attacks reach the wolf in the same step: whichever strikes second finds it dying
    // and leaves it be, and the first one's blast passes it over too.
    const Template& bite = attackTemplate(R"("bombHitSetting": {"enable": true, "bombRadius": 5})");
    Handle<BulletStatusC> one(attack(bite, {0, 0, 0}, "Player", nullptr));
    Handle<BulletStatusC> two(attack(bite, {0, 0, 0.1f}, "Player", nullptr));

    step(2);

    EXPECT_EQ(level->EnemyCount, 1);
    EXPECT_EQ(engine.store().getInt("Wolf"), 1);
    ASSERT_EQ(popups().size(), 1u);
    // The number shown is the full damage, not the 10 points of health the wolf had left.
    EXPECT_EQ(popups()[0]->damage, "20");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);  // the level read the dying wolf's health at once
    EXPECT_FALSE(level->MyEnemy);              // and the wolf is gone at the end of the frame
    EXPECT_FALSE(engine.find("Wolf"));
    // Exactly one carrier is used up. Which of the two strikes first is left open, so the survivor
    // is picked at run time.
    ASSERT_NE(static_cast<bool>(one), static_cast<bool>(two));
    BulletStatusC* spared = one ? one.get() : two.get();
    // A hit that sets off its blast clears this flag, so finding it still set shows that the
    // survivor never struck.
    EXPECT_TRUE(spared->bombHitSetting.enable);
}

// ---------------------------------------------------------------- critical hits

TEST_F(Carrier, CriticalChanceCountsTheDrawUpToAndIncludingTheChance) {
    // A draw runs from 0 to 99 and is critical when it is not above the chance, so a chance of 1
    // succeeds on both 0 and 1, and 99 succeeds on everything. Below 1 no draw is made at all. A
    // chance of 150 is stored as 100, but -5 is left as it is.
    struct Case {
        int chance;
        int roll;
        bool critical;
        int storedChance;
    };
    const Case cases[] = {
        {0, 0, false, 0},   {1, 0, true, 1},      {1, 1, true, 1},    {1, 2, false, 1},
        {99, 99, true, 99}, {150, 99, true, 100}, {-5, 0, false, -5},
    };
    Object* cameraObject = engine.createObject("Camera");
    cameraObject->setTag("MainCamera");
    auto* follow = cameraObject->addComponent<ARPGcameraC>();
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("chance " + std::to_string(c.chance) + ", roll " + std::to_string(c.roll));
        x += 10;
        StatusC* wolf = combatant("Wolf", "Enemy", {x, 0, 0.5f}, 1000);
        // A plain pointer is enough because a penetrating carrier outlives its hit, so its stored
        // chance can be read afterwards.
        BulletStatusC* carrier =
            attack(attackTemplate("\"penetrate\": true, \"criticalChance\": " + std::to_string(c.chance)),
                   {x, 0, 0}, "Player", nullptr);
        int draws = 0;
        // Set after the attack is created, so the counter sees just the draws made during the
        // steps. The lambda refers to locals of this pass through the loop and must be removed
        // before they go out of scope.
        Random::of(engine).setSource([&](int lo, int hi) {
            ++draws;
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, 100);
            return c.roll;
        });
        step(2);
        Random::of(engine).setSource({});
        EXPECT_EQ(wolf->health, 1000 - (c.critical ? 40 : 20));
        EXPECT_EQ(draws, c.chance >= 1 ? 1 : 0);
        ASSERT_FALSE(popups().empty());
        EXPECT_EQ(popups().back()->critical, c.critical);
        EXPECT_EQ(carrier->criticalChance, c.storedChance);
        EXPECT_FLOAT_EQ(follow->shakeAmplitude(), c.critical ? 0.5f : 0.0f);
        // The camera shake must have settled as well: the case with roll 2 expects an amplitude of
        // 0 straight after a critical one.
        step(30);  // the pop-up goes away before the next case
    }
}

// The doubling is written back into the carrier's total, so it builds up from target to target: 20
// becomes 40, then 80, then 160. The targets have 1000 health so that none of them dies on the
// way.
TEST_F(Carrier, PenetratingCriticalProjectileDoublesItsTotalOnEveryEnemyItPasses) {
    StatusC* first = combatant("Wolf", "Enemy", {0, 0, 3}, 1000);
    StatusC* second = combatant("Bear", "Enemy", {0, 0, 6}, 1000);
    StatusC* third = combatant("Boar", "Enemy", {0, 0, 9}, 1000);
    Handle<BulletStatusC> carrier(attack(attackTemplate(R"("criticalChance": 100, "penetrate": true)",
                                                        R"({"type": "BulletShotC", "duration": 5})"),
                                         {0, 0, 0}, "Player", nullptr));

    std::vector<std::string> shown;
    // Pop-ups outlast a single frame and may overlap, so each text is recorded the first time it
    // is seen. The limit of 60 frames ends the loop if a target is missed.
    for (int frame = 0; frame < 60 && shown.size() < 3; ++frame) {
        step();
        for (DamagePopupC* p : popups())
            if (std::find(shown.begin(), shown.end(), p->damage) == shown.end()) shown.push_back(p->damage);
    }

    EXPECT_EQ(1000 - first->health, 40);
    EXPECT_EQ(1000 - second->health, 80);
    EXPECT_EQ(1000 - third->health, 160);
    EXPECT_EQ(shown, (std::vector<std::string>{"40", "80", "160"}));
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->totalDamage, 160);
}

// ---------------------------------------------------------------- blast

TEST_F(Carrier, BlastStrikesTheDirectTargetAgainAndEveryEnemyInRangeOnce) {
    // With a radius of 20 around the hit, the wolf and the bear at 15 are caught and the boar at
    // 25 is not. The fox is well inside but belongs to the attacker's friends.
    StatusC* target = combatant("Wolf", "Enemy", {0, 0, 0.5f}, 1000);
    StatusC* near = combatant("Bear", "Enemy", {0, 0, 15}, 1000);
    near->object().addComponent<BoxCollider>();  // a second collider: still one victim
    StatusC* far = combatant("Boar", "Enemy", {0, 0, 25}, 1000);
    StatusC* ally = combatant("Fox", "Ally", {5, 0, 0}, 1000);
    Object* tiger = shooterWith(100);
    Handle<BulletStatusC> carrier(attack(
        attackTemplate(
            R"("penetrate": true, "bombHitSetting": {"enable": true, "bombRadius": 20, "bombEffect": "Boom"})"),
        {0, 0, 0}, "Player", tiger));

    step(2);

    EXPECT_EQ(1000 - target->health, 40);  // the hit, then the blast
    EXPECT_EQ(1000 - near->health, 20);
    EXPECT_EQ(1000 - far->health, 0);
    EXPECT_EQ(1000 - ally->health, 0);
    EXPECT_EQ(tiger->getComponent<StatusC>()->health, 100);
    EXPECT_EQ(count("Boom"), 1);
    // One for the direct hit and one for each of the two blast victims.
    EXPECT_EQ(popups().size(), 3u);
    ASSERT_TRUE(carrier);
    EXPECT_FALSE(carrier->bombHitSetting.enable);

    // Its next hit is a plain one.
    carrier->transform().setPosition({0, 0, 24.5f});
    step(2);
    EXPECT_EQ(1000 - far->health, 20);
    // The bear is 9.5 units from the carrier's new place, so a second blast would have reached it.
    EXPECT_EQ(1000 - near->health, 20);
    EXPECT_EQ(count("Boom"), 1);
}

TEST_F(Carrier, EnemyBlastStrikesPlayersAndAlliesInRedAndSparesEnemies) {
    StatusC* tiger = combatant("Tiger", "Player", {0, 0, 0.5f}, 1000);
    StatusC* fox = combatant("Fox", "Ally", {3, 0, 0}, 1000);
    StatusC* wolf = combatant("Wolf", "Enemy", {-3, 0, 0}, 1000);
    attack(attackTemplate(R"("bombHitSetting": {"enable": true, "bombRadius": 5})"), {0, 0, 0}, "Enemy",
           nullptr);

    step(2);

    // The direct target pays twice, 20 for the hit and 20 for the blast; the fox pays for the
    // blast alone. The wolf stands just as near as the fox and is spared by its side.
    EXPECT_EQ(1000 - tiger->health, 40);
    EXPECT_EQ(1000 - fox->health, 20);
    EXPECT_EQ(1000 - wolf->health, 0);
    for (DamagePopupC* p : popups()) EXPECT_EQ(p->fontStyle.normal.textColor, glm::vec4(1, 0, 0, 1));
}

// ---------------------------------------------------------------- life drain

TEST_F(Carrier, DrainReturnsAPercentOfTheDamageTextAndAtLeastOne) {
    // The heal is 10 percent of the number in the damage text, cut to a whole number and raised to
    // at least 1: 45 gives 4, 5 gives 0 and so 1. A defence of 8 against 5 makes the text -3,
    // which still heals 1.
    struct Case {
        int damage, targetDef;
        const char* text;
        int heal;
    };
    const Case cases[] = {{45, 0, "45", 4}, {5, 0, "5", 1}, {5, 8, "-3", 1}, {300, 0, "300", 30}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        x += 10;
        Object* tiger = &combatant("Tiger", "Player", {x, 0, -20}, 50)->object();
        combatant("Wolf", "Enemy", {x, 0, 0.5f}, 1000, c.targetDef);
        const std::string range =
            "\"damage\": " + std::to_string(c.damage) + ", \"damageMax\": " + std::to_string(c.damage);
        BulletStatusC* carrier = attack(attackTemplate(range + R"(, "drainHp": 10, "penetrate": true)"),
                                        {x, 0, 0}, "Player", tiger);
        step(2);
        EXPECT_EQ(carrier->lastDamageText(), c.text);
        EXPECT_EQ(tiger->getComponent<StatusC>()->health, 50 + c.heal);

        // The hit has a pop-up of its own, so the drain's is told apart by its green colour.
        DamagePopupC* drain = nullptr;
        for (DamagePopupC* p : popups())
            if (p->fontStyle.normal.textColor == glm::vec4(0, 1, 0, 1)) drain = p;
        ASSERT_TRUE(drain);
        EXPECT_EQ(drain->damage, std::to_string(c.heal));
        EXPECT_NEAR(glm::distance(drain->transform().position(), glm::vec3(x, 0.75f, -20)), 0.0f, 1e-5f);
        // Lets the green number fade, or the next case could pick up this one.
        step(30);
    }
}

// The drain is worked out after the blast, from the last damage text, which each victim
// overwrites. The expected value therefore rests on the order of victims: with the bear last the
// heal is 6 and 10 becomes 16, while 40 would have given 20 and a health of 30.
TEST_F(Carrier, DrainAfterABlastGoesByTheLastBlastVictimsDamage) {
    Object* tiger = shooterWith(10);
    combatant("Wolf", "Enemy", {0, 0, 0.5f}, 1000);
    combatant("Bear", "Enemy", {0, 0, 4}, 1000, 28);  // takes 40 - 28 = 12, and is caught last
    attack(
        attackTemplate(
            R"("damage": 40, "damageMax": 40, "drainHp": 50, "bombHitSetting": {"enable": true, "bombRadius": 6})"),
        {0, 0, 0}, "Player", tiger);
    step(2);
    EXPECT_EQ(tiger->getComponent<StatusC>()->health, 16);  // 50% of 12, not of 40
}

TEST_F(Carrier, WithoutAShooterTheHitGoesOnWithoutDrain) {
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 0.5f}, 100);
    Handle<BulletStatusC> carrier(attack(attackTemplate(R"("drainHp": 100)"), {0, 0, 0}, "Player", nullptr));
    step(2);
    EXPECT_EQ(wolf->health, 80);
    // The single pop-up is the hit's own; no green number appears when there is nobody to heal.
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_FALSE(carrier);
}

// ---------------------------------------------------------------- magic

TEST_F(Carrier, MagicStrikesThroughMagicDefenceInsteadOfPhysicalDefence) {
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 0.5f}, 100, 7);
    // The three magic defence values add up to 2 + 1 + 1 = 4. The physical defence of 7 would have
    // left 87 health, so the two cannot be confused.
    wolf->mdef = 2;
    wolf->addMdef = 1;
    wolf->buffMdef = 1;
    BulletStatusC* carrier =
        attack(attackTemplate(R"("AttackType": "Magic", "element": "Fire", "penetrate": true)"), {0, 0, 0},
               "Player", nullptr);
    step(2);
    EXPECT_EQ(wolf->health, 84);  // 20 - 4
    EXPECT_EQ(carrier->lastDamageText(), "16");
}

TEST_F(Carrier, AMagicHitThatEmptiesTheHealthKillsLikeAnyOther) {
    GameCntroller* level = levelController();
    // The damage of 20 brings the health to exactly zero, which already counts as a kill.
    combatant("Wolf", "Enemy", {0, 0, 0.5f}, 20, 50);  // its physical defence would stop the hit
    attack(attackTemplate(R"("AttackType": "Magic")"), {0, 0, 0}, "Player", nullptr);
    step(2);
    EXPECT_EQ(level->EnemyCount, 1);
}

}  // namespace
}  // namespace vel::test
