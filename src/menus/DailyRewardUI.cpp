/*
 * Fills in one calendar entry from its day, reward and state fields. The owner sets those fields
 * first, then calls Initialize for the texts and picture and Refresh for the tint. Neither method
 * calls the other, so a later state change needs its own Refresh.
 */
#include "menus/DailyRewardUI.h"

#include "platform/ReflectionBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vel {

template <>
struct EnumNames<DailyRewardState> {
    // Pairs each state with its text name; a state added to the enum needs an entry here as well.
    static constexpr std::pair<DailyRewardState, const char*> list[] = {
        {DailyRewardState::UNCLAIMED_AVAILABLE, "UNCLAIMED_AVAILABLE"},
        {DailyRewardState::UNCLAIMED_UNAVAILABLE, "UNCLAIMED_UNAVAILABLE"},
        {DailyRewardState::CLAIMED, "CLAIMED"},
    };
};

VEL_REFLECT(DailyRewardUI) {
    r.field("showRewardName", &DailyRewardUI::showRewardName)
        .field("textDay", &DailyRewardUI::textDay)
        .field("textReward", &DailyRewardUI::textReward)
        .field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
        .field("imageReward", &DailyRewardUI::imageReward)
        .field("colorClaim", &DailyRewardUI::colorClaim)
        .field("day", &DailyRewardUI::day)
        .field("reward", &DailyRewardUI::reward)
        .field("state", &DailyRewardUI::state);
    r.op("Initialize", &DailyRewardUI::Initialize).op("Refresh", &DailyRewardUI::Refresh);
}

void DailyRewardUI::onCreate() {
    if (Image* picture = imageReward.get()) colorUnclaimed = picture->color;
}

void DailyRewardUI::Initialize() {
    if (Text* t = textDay.get()) t->text = "Day " + std::to_string(day);
    if (Text* t = textReward.get()) {
        // A prize with an amount below 1 shows just its unit. An amount of 300 with unit "Score"
        // shows "300 Score" or "300", depending on showRewardName.
        if (reward.reward < 1)
            t->text = reward.unit;
        else if (showRewardName)
            t->text = std::to_string(reward.reward) + " " + reward.unit;
        else
            t->text = std::to_string(reward.reward);
    }
    if (Image* picture = imageReward.get()) picture->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
    Image* background = imageRewardBackground.get();
    if (!background) return;
    // Only a day still ahead gets colorUnclaimed; open and claimed days share colorClaim.
    background->color = state == DailyRewardState::UNCLAIMED_UNAVAILABLE ? colorUnclaimed : colorClaim;
}

}  // namespace vel
