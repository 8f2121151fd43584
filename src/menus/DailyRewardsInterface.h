#pragma once
// The daily prize calendar's window, on the calendar's object: one item per day spawned into a
// scrolling grid, the claim and close buttons, the prize panel after a claim, the countdown to
// the next prize, and test buttons that move the calendar's clock on (shown with isDebug).
//  - The window opens by itself at start-up when a prize can be claimed (or with keepOpen), and
//    on request (ShowWindow, the menu's calendar button).
//  - It advances the calendar's clock every frame and switches to "You can claim your reward!"
//    the moment the next prize opens.
#include <string>
#include <vector>

#include "menus/CallbackList.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/scene/Template.h"

namespace vel {

class Button;
class Canvas;
class DailyRewardUI;
class DailyRewards;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;

class DailyRewardsInterface : public Component {
    VEL_COMPONENT(DailyRewardsInterface)
  public:
    Handle<Canvas> canvas;
    TemplateRef dailyRewardPrefab;
    bool isDebug = false;
    Handle<Object> panelDebug;
    Handle<Button> buttonAdvanceDay;
    Handle<Button> buttonAdvanceHour;
    Handle<Button> buttonReset;
    Handle<Button> buttonReloadScene;
    Handle<Object> panelReward;
    Handle<Text> textReward;
    Handle<Button> buttonCloseReward;
    Handle<Image> imageReward;
    Handle<Button> buttonClaim;
    Handle<Button> buttonClose;
    Handle<Button> buttonCloseWindow;
    Handle<Text> textTimeDue;
    Handle<GridLayoutGroup> dailyRewardsGroup;
    Handle<ScrollRect> scrollRect;

    bool readyToClaim = false;
    std::vector<Handle<DailyRewardUI>> dailyRewardsUI;  // day order
    Handle<DailyRewards> dailyRewards;

    void OnClaimPrize(int day);
    void OnInitialize(bool error, const std::string& message);
    void UpdateUI();
    // Scrolls the grid to the day after the last claimed one.
    void SnapToReward();
    void CheckTimeDifference();
    // Opens the window with its days brought up to date.
    void ShowWindow();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

  private:
    void showWindow(bool shown);
    void bindButtons();

    CallbackList<int>::Id claimSubscription_ = 0;
    CallbackList<bool, const std::string&>::Id initializeSubscription_ = 0;
};

}  // namespace vel
