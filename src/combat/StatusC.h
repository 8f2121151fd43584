#pragma once
// The character status every combatant carries: statistics, health, mana, experience and level.
// It turns hits into lost health, raises levels from experience, and runs the death routine that
// fails the level (the player) or counts a kill (an "Enemy").
//  - Other components read and write the public fields directly; totals follow only after
//    CalculateStatus.
//  - Statistics are 32-bit integers that wrap around; maxHealth alone is a float.
//  - Every operation answers direct calls even while the component is switched off.
#include <string>

#include "combat/StatusRecords.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/scene/Template.h"

namespace vel {

class StatusC : public Component {
    VEL_COMPONENT(StatusC)
  public:
    // An element's effectiveness in percent.
    struct elem {
        std::string elementName;
        int effective = 100;

        static void reflect(RecordBuilder<elem>& r);
    };

    std::string characterName;  // kind name: the object's name, the kill-counter key
    int characterId = 0;
    int level = 1;
    int atk = 0;
    int def = 0;
    int matk = 0;
    int mdef = 0;
    int exp = 0;
    int maxExp = 100;  // must be at least 1
    float maxHealth = 100.0f;
    int totalMaxHealth = 100;
    int health = 100;  // 0 means dead
    int maxMana = 100;
    int totalMaxMana = 100;
    int mana = 100;
    int statusPoint = 0;
    int skillPoint = 0;
    bool immortal = false;
    Handle<Object> mainModel;
    int addAtk = 0;  // atk + buffAtk, recomputed
    int addDef = 0;
    int addMatk = 0;  // matk + buffMatk, recomputed
    int addMdef = 0;
    int addHP = 0;
    int addMP = 0;
    TemplateRef deathBody;  // spawned where the character dies
    std::string spawnPointName;
    int buffAtk = 0;
    int buffDef = 0;
    int buffMatk = 0;
    int buffMdef = 0;
    bool useMecanim = false;
    std::string sendMsgWhenDead;  // sent to the own object on death; empty: none
    bool canControl = true;

    // Applies a hit of `amount` raw damage against the physical defences and returns the net
    // damage in decimal. A hit weaker than the defences heals, past the maximum.
    std::string OnDamage(int amount, int element);
    // Adds health and mana up to the totals; no death check.
    void Heal(int hp, int mp);
    // Message, level report, kill count, deferred destruction, death body. Runs again on every call.
    void Death();
    // Adds experience and raises as many levels as it pays for.
    void gainEXP(int gain);
    // One level-up step with `remainingEXP` carried over, then any further steps it pays for.
    void LevelUp(int remainingEXP);
    void CalculateStatus();
    // Takes `amount` percent of the maximum health, defence aside; nothing while everything is frozen.
    void FallingDamage(int amount);
    // Writes the hand-over keys that the game-over screen reads.
    void SaveData();

    bool isDead() const { return dead; }
    int lastKillCount() const { return i; }  // the kill counter as read back by the last death

    void onStart() override;

  private:
    void levelUpStep(int remainingEXP);
    void levelUpCascade();

    bool dead = false;
    int i = 0;
};

}  // namespace vel
