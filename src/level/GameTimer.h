#pragma once
// The level's countdown: whole minutes plus float seconds, shown as "0M:SS". It runs while the
// player's controls are on and reports the failure to the level controller near the end.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Text;

class GameTimer : public Component {
    VEL_COMPONENT(GameTimer)
  public:
    static inline Handle<GameTimer> ins;

    float SecondsGame = 0.0f;
    int gameInMinutes = 0;
    Handle<Text> _timetext;
    bool isstopTime = false;

    void TimeCount();
    void SetTimer(int minutes) { gameInMinutes = minutes; }

    void onCreate() override;
    void onUpdate() override { TimeCount(); }
};

}  // namespace vel
