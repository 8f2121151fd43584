#pragma once
// A sample listener of the daily prize calendar: it logs each claimed prize and keeps a total of
// the claimed amounts under "MY_REWARD_KEY", which nothing else in the game reads.
#include "menus/CallbackList.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class DailyRewards;

class IntegrationDailyRewards : public Component {
    VEL_COMPONENT(IntegrationDailyRewards)
  public:
    static constexpr const char* kTotalKey = "MY_REWARD_KEY";

    void OnClaimPrize(int day);

    void onEnable() override;
    void onDisable() override;

  private:
    Handle<DailyRewards> calendar_;
    CallbackList<int>::Id subscription_ = 0;
};

}  // namespace vel
