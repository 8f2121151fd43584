/*
 * Listens for claimed prizes while enabled: a claim arrives through the calendar's callback list,
 * the prize is looked up by day, logged, and its amount added to the stored total.
 */
#include "menus/IntegrationDailyRewards.h"

#include "menus/DailyRewards.h"
#include "menus/Score.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(IntegrationDailyRewards) {
    r.op("OnClaimPrize", &IntegrationDailyRewards::OnClaimPrize);
}

void IntegrationDailyRewards::onEnable() {
    DailyRewards* calendar = DailyRewards::instance(engine());
    calendar_ = calendar;
    // The callback captures a handle instead of this, so a claim raised after the listener is
    // destroyed finds nothing and does nothing.
    Handle<IntegrationDailyRewards> self(this);
    subscription_ = calendar->onClaimPrize.add([self](int day) {
        if (IntegrationDailyRewards* listener = self.get()) listener->OnClaimPrize(day);
    });
}

void IntegrationDailyRewards::onDisable() {
    if (DailyRewards* calendar = calendar_.get()) calendar->onClaimPrize.remove(subscription_);
}

void IntegrationDailyRewards::OnClaimPrize(int day) {
    DailyRewards* calendar = calendar_.get();
    // A calendar that is gone and a day without a prize both end here, leaving the total
    // untouched.
    const Reward* prize = calendar ? calendar->GetReward(day) : nullptr;
    if (!prize) return;
    Log::info("Claimed " + prize->unit + " " + std::to_string(prize->reward));
    // The store writes through to disk on every write; nothing is left to flush.
    ProgressStore& store = engine().store();
    store.setInt(kTotalKey, addScore(store.getInt(kTotalKey), prize->reward));
}

}  // namespace vel
