#pragma once
// One day of the daily prize calendar's window: the day's number, its prize and a background
// tinted by whether the day is open, still ahead, or already claimed. Spawned by the window.
#include <glm/vec4.hpp>

#include "menus/Reward.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Image;
class Text;

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

class DailyRewardUI : public Component {
    VEL_COMPONENT(DailyRewardUI)
  public:
    bool showRewardName = false;  // "300 Score" instead of "300"
    Handle<Text> textDay;
    Handle<Text> textReward;
    Handle<Image> imageRewardBackground;
    Handle<Image> imageReward;
    glm::vec4 colorClaim{1.0f};
    glm::vec4 colorUnclaimed{1.0f};  // taken from the prize picture's colour at creation
    int day = 0;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

    // Shows the day's number, prize and picture.
    void Initialize();
    // Tints the background for the current state.
    void Refresh();

    void onCreate() override;
};

}  // namespace vel
