#pragma once
// A level's own countdown, on the level object: when the level controller activates the level,
// the gameplay scene's countdown is set to these minutes and seconds. Levels without one keep the
// countdown the scene gives.
#include "platform/Component.h"

namespace vel {

class LevelCountdown : public Component {
    VEL_COMPONENT(LevelCountdown)
  public:
    int minutes = 2;
    float seconds = 0.0f;

    // Total seconds the player has, as the countdown shows them.
    float totalSeconds() const { return static_cast<float>(minutes) * 60.0f + seconds; }

    void onEnable() override;
};

}  // namespace vel
