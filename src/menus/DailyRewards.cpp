/*
 * Decides which day's prize can be claimed from the time since the last claim, and pays it into
 * the total score. InitializeTimer gets the date and runs CheckRewards, which sets
 * availableReward, where 0 means nothing to claim. ClaimPrize relies on that value and runs the
 * check again afterwards. Time comparisons use now plus debugTime, so both must be current before
 * a check.
 */
#include "menus/DailyRewards.h"

#include <algorithm>
#include <chrono>

#include "menus/MainMenu.h"
#include "menus/Score.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(DailyRewards) {
    // The base's fields, as members of this class for the builder.
    r.field("isSingleton", static_cast<bool DailyRewards::*>(&DailyRewards::isSingleton))
        .field("maxRetries", static_cast<int DailyRewards::*>(&DailyRewards::maxRetries))
        .field("rewards", &DailyRewards::rewards)
        .field("keepOpen", &DailyRewards::keepOpen);
    r.op("CheckRewards", &DailyRewards::CheckRewards)
        .op("ClaimPrize", &DailyRewards::ClaimPrize)
        .op("Reset", &DailyRewards::Reset);
}

namespace {
// The level controller keeps its score under this same key, so prizes and level awards add up in
// one total.
constexpr const char* kScoreKey = "TotalScore";
constexpr std::chrono::hours kDay{24};
}  // namespace

// Days count from 1 while the list counts from 0: day 1 is rewards[0]. Day 0 and days past the end
// give null.
const Reward* DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
    return &rewards[static_cast<size_t>(day - 1)];
}

void DailyRewards::InitializeTimer() {
    InitializeDate();
    if (isErrorConnect) {
        onInitialize(true, errorMessage);
        return;
    }
    int hours = engine().store().getInt(DEBUG_TIME);
    if (hours < -kMaxDebugHours || hours > kMaxDebugHours) {
        Log::error("Daily prize: the stored \"DebugTime\" of " + std::to_string(hours) +
                   " hours is out of range; the calendar uses 0 hours");
        // The bad value stays in the store until the next claim writes debugTime over it.
        hours = 0;
    }
    debugTime = std::chrono::hours(hours);
    if (rewards.empty())
        Log::error("Daily prize calendar '" + object().name() + "' has no prizes; nothing can be claimed");
    CheckRewards();
    // Handlers are told after CheckRewards, so they can already read availableReward.
    onInitialize(false, std::string());
}

void DailyRewards::CheckRewards() {
    const ProgressStore& store = engine().store();
    lastReward = store.getInt(LAST_REWARD);
    // A negative day would spoil the step to the next one: -1 plus 1 gives 0, which means nothing
    // to claim.
    if (lastReward < 0) {
        Log::error("Daily prize: the stored \"LastReward\" " + std::to_string(lastReward) +
                   " is not a day; the cycle starts at day 1");
        lastReward = 0;
    }
    if (rewards.empty()) {
        availableReward = 0;
        return;
    }
    const std::string stored = store.getString(LAST_REWARD_TIME);
    if (stored.empty()) {  // never claimed
        availableReward = 1;
        return;
    }
    const std::optional<LocalDateTime> parsed = LocalDateTime::parseRoundTrip(stored);
    if (!parsed) {
        // Kept as it is in the store; the next claim writes a good one.
        Log::error("Daily prize: the stored \"LastRewardTime\" '" + stored +
                   "' is not a date-time; day 1 can be claimed");
        availableReward = 1;
        return;
    }
    lastRewardTime = *parsed;

    const Ticks elapsed = (now + debugTime) - lastRewardTime;
    Log::info(" Last claim was " + std::to_string(wholeHours(elapsed)) + " hours ago.");
    // A clock turned back to before the last claim counts as no time passed.
    const long long days = elapsed < Ticks::zero() ? 0 : static_cast<long long>(totalHours(elapsed) / 24.0);
    // Days are whole 24-hour spans since the claim, not calendar dates: 23 hours give 0, 47 hours
    // give 1, and 48 hours give 2, which restarts the cycle.
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        // With 7 prizes, a last claim of day 3 opens day 4, and a last claim of day 7 opens day 1
        // again.
        if (lastReward >= static_cast<int>(rewards.size())) {  // the cycle is complete
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            Log::info(" Player can claim prize " + std::to_string(availableReward));
        }
    } else {  // a day was missed
        availableReward = 1;
        lastReward = 0;
        Log::info(" Prize reset ");
    }
}

Ticks DailyRewards::GetTimeDifference() const {
    // Time left until the next prize opens: 5 hours after a claim this gives 19 hours. It turns
    // negative once 24 hours have passed.
    return (lastRewardTime - now) - debugTime + kDay;
}

void DailyRewards::ClaimPrize() {
    ProgressStore& store = engine().store();
    const int day = availableReward;
    if (day > 0 && GetReward(day)) {
        // Handlers run before anything is stored, so they still see the old score and the old last
        // day.
        onClaimPrize(day);
        const Reward prize = *GetReward(day);  // a copy: a handler may have changed the list
        Log::info(" Reward [" + prize.describe() + "] Claimed!");
        // The claim's keys go to disk together: a crash between them could lose the prize or
        // let it be claimed again.
        store.writeTogether([&] {
            store.setInt(LAST_REWARD, day);
            store.setInt(kScoreKey, addScore(store.getInt(kScoreKey), prize.reward));
            if (MainMenu* menu = MainMenu::ins.get()) menu->ScoreUpdate();
            // The stamp includes debugTime because CheckRewards adds it to now as well. With the
            // same offset on both sides, the time since this claim starts at zero.
            store.setString(LAST_REWARD_TIME, (now + debugTime).toRoundTrip());
            store.setInt(DEBUG_TIME, static_cast<int>(wholeHours(debugTime)));
        });
    } else if (day > 0) {
        Log::error("Daily prize: there is no prize for day " + std::to_string(day) + "; nothing was claimed");
    } else {
        Log::error("Error! The player is trying to claim the same reward twice.");
    }
    // After a successful claim no time has passed, so this sets availableReward to 0 and a second
    // claim is refused.
    CheckRewards();
}

void DailyRewards::Reset() {
    ProgressStore& store = engine().store();
    // Clears only the stored claim state and leaves the score alone. availableReward and debugTime
    // keep their values in memory until CheckRewards and InitializeTimer run again.
    store.deleteKey(LAST_REWARD);
    store.deleteKey(LAST_REWARD_TIME);
    store.deleteKey(DEBUG_TIME);
}

void DailyRewards::onApplicationPause(bool paused) {
    if (paused || !isInitialized) return;
    // The day may have changed while the game was in the background, so the time is refreshed
    // before the check that depends on it.
    RefreshTime();
    CheckRewards();
}

}  // namespace vel
