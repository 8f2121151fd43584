#pragma once
// A monster's skill clock. It casts nothing: 1.5 s after it first becomes active it starts a
// timer that counts up to `delay` and starts over, with no effect on the monster.
#include "platform/Component.h"

namespace vel {

class MonsterSkillC : public Component {
    VEL_COMPONENT(MonsterSkillC)
  public:
    static constexpr float kWarmUp = 1.5f;

    float delay = 5.0f;  // seconds of one round of the timer

    bool counting() const { return started; }
    float timer() const { return wait; }

    void onStart() override;
    void onUpdate() override;

  private:
    bool started = false;
    float wait = 0.0f;
};

}  // namespace vel
