#pragma once
// Sits on a summoning attack object: when the object first becomes active it spawns a companion
// creature above itself, facing the way the summoner (the attack's shooter) faces, optionally
// scales the creature's statistics by the summoner's level, and removes the attack object.
//  - The role-playing kit's pet bookkeeping (the summoner's current pet, which dies first, and the
//    companion AI's master) is not part of this game; those steps are skipped.
#include "combat/StatusRecords.h"
#include "platform/Component.h"
#include "platform/scene/Template.h"

namespace vel {

class SpawnPetC : public Component {
    VEL_COMPONENT(SpawnPetC)
  public:
    TemplateRef petPrefab;
    float additionY = 0.3f;
    bool autoSetLvStatus = false;
    int maxLevel = 100;  // the level at which the creature reaches maxStatus
    StatusParam minStatus;
    StatusParam maxStatus;

    // Scales the pet's statistics between minStatus (level 1) and maxStatus (maxLevel) by the
    // summoner's level; each share is truncated on its own.
    void CalculateStatLv(Object& pet);

    // The summoner's level as taken by the last summon (1 before any).
    int summonerLevel() const { return currentLv; }
    void setSummonerLevel(int level) { currentLv = level; }

    void onStart() override;

  private:
    int scaled(int atLevelOne, int atMaxLevel);

    int currentLv = 1;
    int min = 0;
    int max = 0;
};

}  // namespace vel
