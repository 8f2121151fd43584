/*
 * Applies hits, healing, falls and experience to one character's statistics. A lethal hit or fall
 * ends in Death; gainEXP and LevelUp both end in levelUpCascade, which repeats levelUpStep while
 * the experience lasts. The totals are derived values, so CalculateStatus has to run after their
 * inputs change and before health or mana is refilled from them. Integer changes go through the
 * wrapping helpers, which keeps extreme values away from undefined signed overflow.
 */
#include "combat/StatusC.h"

#include "combat/WrapMath.h"
#include "events/GlobalConditionC.h"
#include "level/GameCntroller.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(StatusC) {
    r.field("characterName", &StatusC::characterName)
        .field("characterId", &StatusC::characterId)
        .field("level", &StatusC::level)
        .field("atk", &StatusC::atk)
        .field("def", &StatusC::def)
        .field("matk", &StatusC::matk)
        .field("mdef", &StatusC::mdef)
        .field("exp", &StatusC::exp)
        .field("maxExp", &StatusC::maxExp)
        .field("maxHealth", &StatusC::maxHealth)
        .field("totalMaxHealth", &StatusC::totalMaxHealth)
        .field("health", &StatusC::health)
        .field("maxMana", &StatusC::maxMana)
        .field("totalMaxMana", &StatusC::totalMaxMana)
        .field("mana", &StatusC::mana)
        .field("statusPoint", &StatusC::statusPoint)
        .field("skillPoint", &StatusC::skillPoint)
        .field("immortal", &StatusC::immortal)
        .field("mainModel", &StatusC::mainModel)
        .field("addAtk", &StatusC::addAtk)
        .field("addDef", &StatusC::addDef)
        .field("addMatk", &StatusC::addMatk)
        .field("addMdef", &StatusC::addMdef)
        .field("addHP", &StatusC::addHP)
        .field("addMP", &StatusC::addMP)
        .field("deathBody", &StatusC::deathBody)
        .field("spawnPointName", &StatusC::spawnPointName)
        .field("buffAtk", &StatusC::buffAtk)
        .field("buffDef", &StatusC::buffDef)
        .field("buffMatk", &StatusC::buffMatk)
        .field("buffMdef", &StatusC::buffMdef)
        .field("useMecanim", &StatusC::useMecanim)
        .field("sendMsgWhenDead", &StatusC::sendMsgWhenDead)
        .field("canControl", &StatusC::canControl);
    r.op("Death", &StatusC::Death)
        .op("CalculateStatus", &StatusC::CalculateStatus)
        .op("SaveData", &StatusC::SaveData)
        .op("gainEXP", &StatusC::gainEXP)
        .op("LevelUp", &StatusC::LevelUp)
        .op("FallingDamage", &StatusC::FallingDamage);
}

void StatusC::elem::reflect(RecordBuilder<elem>& r) {
    r.field("elementName", &elem::elementName).field("effective", &elem::effective);
}

using combat::wholePart;
using combat::wrapAdd;
using combat::wrapMul;
using combat::wrapSub;

namespace {

constexpr int kStatusPointsPerLevel = 5;
constexpr int kSkillPointsPerLevel = 1;
constexpr float kHealthPerLevel = 20.0f;
constexpr int kManaPerLevel = 10;
constexpr int kMaxExpGrowthPercent = 125;

}  // namespace

void StatusC::onStart() {
    if (!characterName.empty()) object().setName(characterName);
    // Replaces any totals set in the scene and cuts the starting health and mana down to them.
    CalculateStatus();
}

// Rebuilds the sums from base and buff each time, so repeated calls do not stack. addDef and
// addMdef are not computed here and keep the value they were given.
void StatusC::CalculateStatus() {
    addAtk = wrapAdd(atk, buffAtk);
    addMatk = wrapAdd(matk, buffMatk);
    totalMaxHealth = wrapAdd(wholePart(maxHealth), addHP);
    totalMaxMana = wrapAdd(maxMana, addMP);
    // Only lowers: when the total rises from 100 to 150, a health of 100 stays at 100 until
    // something heals it.
    if (health >= totalMaxHealth) health = totalMaxHealth;
    if (mana >= totalMaxMana) mana = totalMaxMana;
}

std::string StatusC::OnDamage(int amount, int /*element*/) {
    // The three defence parts are taken off in turn: 50 raw damage against def 10, addDef 5 and
    // buffDef 5 leaves 30. A raw 12 leaves -8, and subtracting that adds 8 health.
    const int net = wrapSub(wrapSub(wrapSub(amount, def), addDef), buffDef);
    health = wrapSub(health, net);
    if (health <= 0) {
        health = 0;
        // Switched off and marked dead before Death runs, so code called from there already gets
        // true from isDead().
        setEnabled(false);
        dead = true;
        Death();
    }
    return std::to_string(net);
}

// Limits the sums from above only: 90 health plus 30 under a total of 100 ends at 100, while a
// negative amount has no floor at 0.
void StatusC::Heal(int hp, int mp) {
    const int h = wrapAdd(health, hp);
    health = h >= totalMaxHealth ? totalMaxHealth : h;
    const int m = wrapAdd(mana, mp);
    mana = m >= totalMaxMana ? totalMaxMana : m;
}

// The order matters: the object's own receivers hear of the death first, then the level, and only
// then is the removal requested. After each call that can run game code, `self` tells whether
// there is still an object to work on.
void StatusC::Death() {
    // The message receivers and the level controller run game code of their own; if one of them
    // removed this object at once, the rest of the routine has nothing left to act on.
    Handle<StatusC> self(this);
    if (!sendMsgWhenDead.empty()) {
        object().sendMessage(sendMsgWhenDead);
        if (!self) return;
    }

    const bool countsForLevel = object().compareTag("Player") || object().compareTag("Enemy");
    // Without a controller only the report to the level is dropped; the kill counter below is
    // still written.
    if (countsForLevel && !GameCntroller::ins)
        Log::info("No level controller: the death of '" + object().name() + "' is not reported to a level");

    if (object().compareTag("Player")) {
        if (GameCntroller* level = GameCntroller::ins.get()) level->CanLevelFail(true);
        if (!self) return;
    }
    if (object().compareTag("Enemy")) {
        // The kill counter lives in the store under the creature's own name; the mission
        // objectives reset and read it.
        ProgressStore& store = engine().store();
        i = store.getInt(characterName);
        store.setInt(characterName, wrapAdd(i, 1));
        // Read back from the store, so lastKillCount() gives what was really kept: a counter at 4
        // leaves 5 here.
        i = store.getInt(characterName);
        if (GameCntroller* level = GameCntroller::ins.get())
            level->EnemyCount = wrapAdd(level->EnemyCount, 1);
    }

    engine().destroy(&object());  // at the end of the frame: the hit that killed us still sees us

    // Uses the transform of the dying object, which the deferred destruction leaves readable.
    if (deathBody)
        engine().instantiate(*deathBody, transform().position(), transform().rotation());
    else
        Log::info("This Object didn't assign the Death Body");
}

// With maxExp 100 and no experience, a gain of 240 raises two levels: the first step leaves 140
// against a new maxExp of 125, the second leaves 15 against 156, and the loop ends.
void StatusC::gainEXP(int gain) {
    exp = wrapAdd(exp, gain);
    levelUpCascade();
}

void StatusC::LevelUp(int remainingEXP) {
    // This first step is unconditional: it neither compares exp with maxExp nor subtracts it, so
    // the caller must pass what is left after paying.
    levelUpStep(remainingEXP);
    levelUpCascade();
}

// Each step refills and checks again, so one big grant can raise several levels. Walked as a loop,
// not by recursion: a maxExp of 1 to 3 never grows, and a large grant would otherwise run deep.
void StatusC::levelUpCascade() {
    while (exp >= maxExp) {
        // With maxExp at 0 a step would use up no experience and the loop would not end. Tested on
        // every pass, because the wrapping growth in levelUpStep can turn a huge maxExp negative
        // midway.
        if (maxExp <= 0) {
            Log::error("Level-up of '" + object().name() + "' stopped: maxExp is " + std::to_string(maxExp) +
                       " but must be at least 1; level stays " + std::to_string(level) + " with " +
                       std::to_string(exp) + " experience kept");
            return;
        }
        // The price is the present maxExp, so it is subtracted before the step replaces it with
        // the next one.
        levelUpStep(wrapSub(exp, maxExp));
    }
}

void StatusC::levelUpStep(int remainingEXP) {
    exp = remainingEXP;
    maxHealth += kHealthPerLevel;
    level = wrapAdd(level, 1);
    statusPoint = wrapAdd(statusPoint, kStatusPointsPerLevel);
    skillPoint = wrapAdd(skillPoint, kSkillPointsPerLevel);
    // Grows by a quarter and drops the fraction: 100, 125, 156, 195.
    maxExp = wrapMul(maxExp, kMaxExpGrowthPercent) / 100;
    maxMana = wrapAdd(maxMana, kManaPerLevel);
    // Must stand between the raised maximums and the refill; otherwise health and mana would be
    // filled to the totals of the former level.
    CalculateStatus();
    health = totalMaxHealth;
    mana = totalMaxMana;
}

void StatusC::FallingDamage(int amount) {
    if (GlobalConditionC::freezeAll) return;
    // Reckoned from the base maximum, without addHP: at maxHealth 140 an amount of 25 costs 3500 /
    // 100 = 35 health.
    const int damage = wrapMul(wholePart(maxHealth), amount) / 100;
    Log::info("Falling " + std::to_string(damage));
    health = wrapSub(health, damage);
    if (health <= 0) {
        health = 0;
        Death();
    }
}

// Hands over identity, level, base statistics, experience, maximums and unspent points. Current
// health and mana, bonuses and buffs are not in the record, so a reader cannot restore them from
// it.
void StatusC::SaveData() {
    ProgressStore& store = engine().store();
    // The hand-over keys are one record: the game-over screen must never read half of it.
    store.writeTogether([&] {
        store.setInt("PreviousSave", 10);
        store.setString("TempName", characterName);
        store.setInt("TempID", characterId);
        store.setInt("TempPlayerLevel", level);
        store.setInt("TempPlayerATK", atk);
        store.setInt("TempPlayerDEF", def);
        store.setInt("TempPlayerMATK", matk);
        store.setInt("TempPlayerMDEF", mdef);
        store.setInt("TempPlayerEXP", exp);
        store.setInt("TempPlayerMaxEXP", maxExp);
        // Stored as a float, unlike the other numbers here, because maxHealth is the one float
        // statistic.
        store.setFloat("TempPlayerMaxHP", maxHealth);
        store.setInt("TempPlayerMaxMP", maxMana);
        store.setInt("TempPlayerSTP", statusPoint);
        store.setInt("TempPlayerSKP", skillPoint);
    });
    Log::info("Saved");
}

}  // namespace vel
