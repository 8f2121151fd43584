#pragma once
// The menu's way back into the daily prize calendar. The calendar lives on a kept object that a
// reloaded menu scene cannot point at, so this control reaches it through its registration.
//  - When the menu starts, the menu's day highlights are brought up to date from a calendar that
//    is already running (the player came back from a level).
#include "platform/Component.h"

namespace vel {

class DailyRewardsButton : public Component {
    VEL_COMPONENT(DailyRewardsButton)
  public:
    // Opens the calendar's window; without a calendar nothing happens.
    void OpenCalendar();

    void onStart() override;
};

}  // namespace vel
