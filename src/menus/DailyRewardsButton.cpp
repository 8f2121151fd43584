/*
 * Looks the running calendar up afresh on each call and passes the call to the window on the same
 * object, so no handle kept here can go stale when scenes change.
 */
#include "menus/DailyRewardsButton.h"

#include "menus/DailyRewards.h"
#include "menus/DailyRewardsInterface.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(DailyRewardsButton) {
    r.op("OpenCalendar", &DailyRewardsButton::OpenCalendar);
}

namespace {
// A registered calendar whose `now` is not set yet counts as absent.
DailyRewardsInterface* runningWindow() {
    DailyRewards* calendar = DailyRewards::_instance.get();
    if (!calendar || !calendar->isInitialized) return nullptr;
    return calendar->getComponent<DailyRewardsInterface>();
}
}  // namespace

void DailyRewardsButton::OpenCalendar() {
    if (DailyRewardsInterface* window = runningWindow()) window->ShowWindow();
}

void DailyRewardsButton::onStart() {
    if (DailyRewardsInterface* window = runningWindow()) window->UpdateUI();
}

}  // namespace vel
