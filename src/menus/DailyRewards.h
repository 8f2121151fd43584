#pragma once
// The daily prize calendar's rules: one prize a day in a fixed cycle (day 1 ... day N, then day 1
// again). A prize can be claimed once the last claim is a whole day old; after two days without a
// claim the cycle starts again at day 1. A claim adds the prize to "TotalScore".
//  - The last claim is kept in the progress store: its day under "LastReward" and its time under
//    "LastRewardTime" as round-trip text; "DebugTime" keeps the hours the test buttons added.
//  - A clock that now reads earlier than the last claim (turned back by hand) opens nothing until
//    a day after that claim, so turning the clock back cannot repeat prizes.
#include <string>
#include <vector>

#include "menus/DailyRewardsCore.h"
#include "menus/Reward.h"

namespace vel {

class DailyRewards : public DailyRewardsCore<DailyRewards> {
    VEL_COMPONENT(DailyRewards)
  public:
    static constexpr const char* LAST_REWARD_TIME = "LastRewardTime";
    static constexpr const char* LAST_REWARD = "LastReward";
    static constexpr const char* DEBUG_TIME = "DebugTime";
    static constexpr const char* FMT = "O";  // the round-trip text form (LocalDateTime::toRoundTrip)
    // The test offset is held to a century either way.
    static constexpr int kMaxDebugHours = 100 * 366 * 24;

    std::vector<Reward> rewards;  // day 1 first
    LocalDateTime lastRewardTime;
    int availableReward = 0;  // the day (from 1) that can be claimed now; 0: none
    int lastReward = 0;       // the day last claimed; 0: none yet
    bool keepOpen = false;    // keep the window open even when nothing can be claimed
    CallbackList<int> onClaimPrize;
    Ticks debugTime{0};

    DailyRewards() {
        isSingleton = true;
        maxRetries = 3;
    }

    // The prize of `day` (from 1); nullptr for a day outside the cycle.
    const Reward* GetReward(int day) const;
    void CheckRewards();
    void ClaimPrize();
    // The time left until the next claim can be made; zero or less: now.
    Ticks GetTimeDifference() const;
    // Forgets every claim: deletes the three calendar keys.
    void Reset();
    static std::string GetLastRewardKey() { return LAST_REWARD; }
    static std::string GetLastRewardTimeKey() { return LAST_REWARD_TIME; }
    static std::string GetDebugTimeKey() { return DEBUG_TIME; }

    void InitializeTimer();

    void onStart() override { InitializeTimer(); }
    void onApplicationPause(bool paused) override;
};

}  // namespace vel
