/*
 * Counts down once per update and writes the remaining time as text, then reports the loss through
 * GameCntroller. The controller sets isstopTime when it switches the controls, so both classes
 * write that flag.
 */
#include "level/GameTimer.h"

#include <cmath>
#include <string>

#include "level/GameCntroller.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Text.h"

namespace vel {

VEL_REFLECT(GameTimer) {
    r.field("SecondsGame", &GameTimer::SecondsGame)
        .field("gameInMinutes", &GameTimer::gameInMinutes)
        .field("_timetext", &GameTimer::_timetext)
        .field("isstopTime", &GameTimer::isstopTime);
    r.op("TimeCount", &GameTimer::TimeCount).op("SetTimer", &GameTimer::SetTimer);
}

void GameTimer::onCreate() {
    if (!ins) ins = this;
}

void GameTimer::TimeCount() {
    if (!isstopTime) SecondsGame -= engine().time().deltaTime;
    // A minute is borrowed below one second and the seconds restart from 61, so each minute shows
    // 60 down to 1 (and 61 for the one frame of the borrow).
    if (gameInMinutes >= 1 && SecondsGame < 1.0f) {
        // A start of 2:00 turns into 1 minute and 61 seconds on the first running update.
        gameInMinutes -= 1;
        SecondsGame = 61.0f;
    }
    const int s = static_cast<int>(std::floor(SecondsGame));
    Text* text = _timetext.get();
    if (s >= 10) {
        if (text) text->text = "0" + std::to_string(gameInMinutes) + ":" + std::to_string(s);
    } else {
        if (text) text->text = "0" + std::to_string(gameInMinutes) + ":0" + std::to_string(s);
        if (gameInMinutes > 0) return;
    }
    if (gameInMinutes != 0) return;
    if (SecondsGame < 1.0f) isstopTime = true;
    // With no minutes left, the loss comes at 2.0 seconds or less: 1.98 shows as 00:01. Setting
    // isstopTime keeps the next update from reporting again.
    if (SecondsGame <= 2.0f && !isstopTime) {
        if (GameCntroller* level = GameCntroller::ins.get()) level->CanLevelFail(true);
        isstopTime = true;
    }
}

}  // namespace vel
