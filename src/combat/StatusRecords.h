#pragma once
// Small settings records that travel with the character status: level-scaled statistics, abnormal
// state resistances, hidden abilities and fall-damage settings. Plain data; the scene loader fills
// them through their reflect() tables.
#include <string>

#include "platform/Handle.h"
#include "platform/scene/Template.h"

namespace vel {

template <class T>
class RecordBuilder;
class CharacterMover;

// Six statistics with defaults; the pet summoner uses two of them as lower and upper bounds.
struct StatusParam {
    int atk = 5;
    int def = 5;
    int matk = 5;
    int mdef = 5;
    int maxHealth = 100;
    int maxMana = 100;

    static void reflect(RecordBuilder<StatusParam>& r);
};

// Resistances to abnormal states, held by equipment entries.
struct Resist {
    int poisonResist = 0;
    int silenceResist = 0;
    int webResist = 0;
    int stunResist = 0;

    static void reflect(RecordBuilder<Resist>& r);
};

// Hidden abilities granted by equipment or skills.
struct HiddenStat {
    bool doubleJump = false;
    int drainTouch = 0;
    int autoGuard = 0;
    int mpReduce = 0;

    static void reflect(RecordBuilder<HiddenStat>& r);
};

// Fall-damage settings of a walking player controller. On a hurting landing the controller calls
// StatusC::FallingDamage with (air time - minSurviveFall * 0.5) * damageForSeconds, truncated.
class FallDamage {
  public:
    bool enable = false;
    float minSurviveFall = 0.45f;  // seconds of air time that never hurt
    int damageForSeconds = 30;     // percent of maximum health per second of air time
    float surviveHeight = 0.3f;    // height drop that never hurts
    TemplateRef hitEffect;         // spawned on a hurting landing

    CharacterMover* controller() const { return controller_.get(); }
    void setController(CharacterMover* mover);

    static void reflect(RecordBuilder<FallDamage>& r);

  private:
    Handle<CharacterMover> controller_;  // the mover of the falling character
};

}  // namespace vel
