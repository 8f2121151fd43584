/*
 * Builds one item per day at start-up and from then on repaints them from the calendar's state
 * through UpdateUI, which the start-up, a claim, the test buttons and the countdown share. The
 * flag readyToClaim steers the frame loop: while it is false, onUpdate keeps calling
 * CheckTimeDifference, which either writes the countdown or repaints. UpdateUI then sets the flag
 * to whether a shown day can be claimed. A claim starts at the claim button, and the calendar's
 * onClaimPrize callback fills the prize panel.
 */
#include "menus/DailyRewardsInterface.h"

#include <algorithm>
#include <chrono>

#include "menus/DailyRewardUI.h"
#include "menus/DailyRewards.h"
#include "menus/UpdatedRewarded.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace vel {

VEL_REFLECT(DailyRewardsInterface) {
    r.field("canvas", &DailyRewardsInterface::canvas)
        .field("dailyRewardPrefab", &DailyRewardsInterface::dailyRewardPrefab)
        .field("isDebug", &DailyRewardsInterface::isDebug)
        .field("panelDebug", &DailyRewardsInterface::panelDebug)
        .field("buttonAdvanceDay", &DailyRewardsInterface::buttonAdvanceDay)
        .field("buttonAdvanceHour", &DailyRewardsInterface::buttonAdvanceHour)
        .field("buttonReset", &DailyRewardsInterface::buttonReset)
        .field("buttonReloadScene", &DailyRewardsInterface::buttonReloadScene)
        .field("panelReward", &DailyRewardsInterface::panelReward)
        .field("textReward", &DailyRewardsInterface::textReward)
        .field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
        .field("imageReward", &DailyRewardsInterface::imageReward)
        .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
        .field("buttonClose", &DailyRewardsInterface::buttonClose)
        .field("buttonCloseWindow", &DailyRewardsInterface::buttonCloseWindow)
        .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
        .field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
        .field("scrollRect", &DailyRewardsInterface::scrollRect);
    r.op("OnClaimPrize", &DailyRewardsInterface::OnClaimPrize)
        .op("UpdateUI", &DailyRewardsInterface::UpdateUI)
        .op("SnapToReward", &DailyRewardsInterface::SnapToReward)
        .op("CheckTimeDifference", &DailyRewardsInterface::CheckTimeDifference)
        .op("ShowWindow", &DailyRewardsInterface::ShowWindow);
}

namespace {

// These helpers skip a part that is unset or already gone, so a scene without it still runs the
// rest of the window.
template <class T>
void show(const Handle<T>& part, bool shown) {
    if (T* p = part.get()) p->object().setActive(shown);
}
void show(const Handle<Object>& o, bool shown) {
    if (Object* p = o.get()) p->setActive(shown);
}
void setText(const Handle<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

}  // namespace

// The calendar must be found here because onEnable subscribes through this handle and returns
// early without it.
void DailyRewardsInterface::onCreate() {
    show(canvas, false);
    dailyRewards = getComponent<DailyRewards>();
}

void DailyRewardsInterface::onEnable() {
    DailyRewards* rewards = dailyRewards.get();
    if (!rewards) return;
    // The callbacks hold a handle instead of `this`, so a call that arrives after the window is
    // destroyed does nothing.
    Handle<DailyRewardsInterface> self(this);
    claimSubscription_ = rewards->onClaimPrize.add([self](int day) {
        if (DailyRewardsInterface* w = self.get()) w->OnClaimPrize(day);
    });
    initializeSubscription_ = rewards->onInitialize.add([self](bool error, const std::string& message) {
        if (DailyRewardsInterface* w = self.get()) w->OnInitialize(error, message);
    });
}

// Undoes onEnable by the stored ids. Without this, switching the object off and on would subscribe
// twice and handle each claim twice.
void DailyRewardsInterface::onDisable() {
    if (DailyRewards* rewards = dailyRewards.get()) {
        rewards->onClaimPrize.remove(claimSubscription_);
        rewards->onInitialize.remove(initializeSubscription_);
    }
}

void DailyRewardsInterface::onStart() {
    DailyRewards* rewards = dailyRewards.get();
    if (!rewards) {
        Log::error("DailyRewardsInterface on '" + object().name() +
                   "' needs a DailyRewards on the same object");
        return;
    }
    if (!dailyRewardPrefab)
        Log::error("DailyRewardsInterface on '" + object().name() +
                   "' has no dailyRewardPrefab; no days are shown");
    GridLayoutGroup* group = dailyRewardsGroup.get();
    // Days count from 1, so 7 prizes give days 1 to 7. The loop does not run without a template.
    for (int day = 1; dailyRewardPrefab && day <= static_cast<int>(rewards->rewards.size()); ++day) {
        Object* copy =
            engine().instantiate(*dailyRewardPrefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                 group ? &group->object() : nullptr);
        if (!copy) break;
        copy->transform().setLocalScale(glm::vec3(1.0f));
        DailyRewardUI* item = copy->getComponent<DailyRewardUI>();
        // The copies share one template, so the next would fail too. The unusable copy is removed
        // before the loop stops, and the window goes on with the days it has.
        if (!item) {
            Log::error("The day template '" + dailyRewardPrefab->name() + "' carries no DailyRewardUI");
            engine().destroy(copy);
            break;
        }
        item->day = day;
        // `day` stays within the cycle here, so GetReward does not return nullptr and can be
        // dereferenced.
        item->reward = *rewards->GetReward(day);
        item->Initialize();
        dailyRewardsUI.emplace_back(item);
    }
    show(panelDebug, isDebug);
    // UpdateUI decides this button again below, but returns before doing so after a connection
    // error; the button then stays hidden.
    show(buttonClose, false);
    bindButtons();
    UpdateUI();
}

// Wires each assigned button to an action on this window. The listener resolves the handle at the
// click, so a button that outlives the window is harmless.
void DailyRewardsInterface::bindButtons() {
    Handle<DailyRewardsInterface> self(this);
    auto on = [self](const Handle<Button>& button, std::function<void(DailyRewardsInterface&)> action) {
        if (Button* b = button.get())
            b->addListener([self, action] {
                if (DailyRewardsInterface* w = self.get()) action(*w);
            });
    };
    on(buttonClaim, [](DailyRewardsInterface& w) {
        if (DailyRewards* r = w.dailyRewards.get()) r->ClaimPrize();
        // UpdateUI sets the flag itself, except when it returns early; clearing it first keeps the
        // countdown check running in that case too.
        w.readyToClaim = false;
        w.UpdateUI();
    });
    on(buttonCloseReward, [](DailyRewardsInterface& w) {
        show(w.panelReward, false);
        // Closing the prize panel also closes the whole window, unless keepOpen is set.
        w.showWindow(w.dailyRewards && w.dailyRewards->keepOpen);
    });
    on(buttonClose, [](DailyRewardsInterface& w) { w.showWindow(false); });
    on(buttonCloseWindow, [](DailyRewardsInterface& w) { w.showWindow(false); });
    on(buttonAdvanceDay, [](DailyRewardsInterface& w) {
        if (DailyRewards* r = w.dailyRewards.get()) r->debugTime += std::chrono::hours(24);
        w.UpdateUI();
    });
    on(buttonAdvanceHour, [](DailyRewardsInterface& w) {
        if (DailyRewards* r = w.dailyRewards.get()) r->debugTime += std::chrono::hours(1);
        w.UpdateUI();
    });
    // Nothing is repainted here. Clearing readyToClaim makes the next onUpdate call
    // CheckTimeDifference, which repaints once the time left is zero or less.
    on(buttonReset, [](DailyRewardsInterface& w) {
        if (DailyRewards* r = w.dailyRewards.get()) {
            r->Reset();
            r->debugTime = Ticks::zero();
            r->lastRewardTime = LocalDateTime::earliest();
        }
        w.readyToClaim = false;
    });
    on(buttonReloadScene, [](DailyRewardsInterface& w) { w.engine().loadScene(w.engine().sceneName()); });
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string&) {
    if (error) return;
    // This has to come before availableReward is read, because UpdateUI is what runs CheckRewards.
    // On an error the window is neither repainted nor opened.
    UpdateUI();
    DailyRewards* rewards = dailyRewards.get();
    showWindow(rewards && (rewards->keepOpen || rewards->availableReward > 0));
    SnapToReward();
    CheckTimeDifference();
}

// Fills the prize panel for the claimed day; a day outside the cycle leaves it untouched. An
// amount of 50 with the unit "coins" reads "You got 50 coins!", while an amount of 0 reads "You
// got coins!".
void DailyRewardsInterface::OnClaimPrize(int day) {
    DailyRewards* rewards = dailyRewards.get();
    const Reward* prize = rewards ? rewards->GetReward(day) : nullptr;
    if (!prize) return;
    show(panelReward, true);
    if (Image* picture = imageReward.get()) picture->sprite = prize->sprite;
    if (prize->reward > 0) {
        setText(textReward, "You got " + std::to_string(prize->reward) + " " + prize->unit + "!");
        // Highlights count from 0 and days from 1, so day 3 is passed as 2.
        if (UpdatedRewarded* highlights = UpdatedRewarded::ins.get()) highlights->BeforeClaim(day - 1, false);
    } else {
        setText(textReward, "You got " + prize->unit + "!");
    }
}

// Recomputes the calendar's state and gives each item one of three states. With lastReward 3 and
// availableReward 4, days 1 to 3 are CLAIMED, day 4 is UNCLAIMED_AVAILABLE and later days are
// UNCLAIMED_UNAVAILABLE. An availableReward of 0 matches no item, since days start at 1.
void DailyRewardsInterface::UpdateUI() {
    DailyRewards* rewards = dailyRewards.get();
    if (!rewards || rewards->isErrorConnect) return;
    rewards->CheckRewards();
    bool claimable = false;
    for (const Handle<DailyRewardUI>& h : dailyRewardsUI) {
        DailyRewardUI* item = h.get();
        if (!item) continue;
        // Tested before lastReward, so the claimable day is shown as such even if its number is
        // not above the last claimed one.
        if (item->day == rewards->availableReward) {
            item->state = DailyRewardState::UNCLAIMED_AVAILABLE;
            if (UpdatedRewarded* highlights = UpdatedRewarded::ins.get())
                highlights->BeforeClaim(rewards->availableReward - 1, true);
            claimable = true;
        } else {
            item->state = rewards->lastReward < item->day ? DailyRewardState::UNCLAIMED_UNAVAILABLE
                                                          : DailyRewardState::CLAIMED;
        }
        item->Refresh();
    }
    // Exactly one of the two buttons is offered: claim while a prize is open, close otherwise.
    show(buttonClaim, claimable);
    show(buttonClose, !claimable);
    if (claimable) {
        SnapToReward();
        setText(textTimeDue, "You can claim your reward!");
    }
    // False hands the text back to the countdown in onUpdate; true stops that check until a claim
    // or reset.
    readyToClaim = claimable;
}

void DailyRewardsInterface::SnapToReward() {
    GridLayoutGroup* grid = dailyRewardsGroup.get();
    ScrollRect* view = scrollRect.get();
    DailyRewards* rewards = dailyRewards.get();
    if (!grid || !view || !rewards || dailyRewardsUI.empty()) return;
    grid->layoutChildren();
    const int items = static_cast<int>(dailyRewardsUI.size());
    // lastReward counts from 1 and the list from 0, so the value itself is the index of the
    // following day: after day 3, index 3 holds day 4. The clamp keeps the last item in view once
    // the final day is claimed.
    DailyRewardUI* item =
        dailyRewardsUI[static_cast<size_t>(std::clamp(rewards->lastReward, 0, items - 1))].get();
    if (!item) return;
    const auto& children = grid->transform().children();
    // The position is taken among the grid's children, not from the day, because the rows are
    // counted over all children, including those that are not day items.
    const auto at = std::find(children.begin(), children.end(), &item->transform());
    if (at == children.end()) return;
    // The row of the item, from the top row (1) to the bottom row (0) of the scroll view.
    const int count = static_cast<int>(children.size());
    const int position = static_cast<int>(at - children.begin());
    const int columns = std::max(grid->columnCount(count), 1);
    // Rounds up so a part-filled row counts. With 7 children in 3 columns there are 3 rows;
    // position 4 lies in row 1 and gives 1 - 1/2 = 0.5. A single row gives 1, which avoids
    // dividing by zero.
    const int rows = (count + columns - 1) / columns;
    const int row = position / columns;
    view->verticalNormalizedPosition =
        rows > 1 ? 1.0f - static_cast<float>(row) / static_cast<float>(rows - 1) : 1.0f;
    view->applyPosition();
}

// Without prizes no day could become claimable, and the repaint below would repeat every frame
// once the time had run out, so an empty calendar returns early.
void DailyRewardsInterface::CheckTimeDifference() {
    DailyRewards* rewards = dailyRewards.get();
    if (!rewards || !rewards->isInitialized || rewards->isErrorConnect || rewards->rewards.empty()) return;
    const Ticks left = rewards->GetTimeDifference();
    if (left <= Ticks::zero()) {
        // UpdateUI has the last word on this flag: if it finds no claimable day, the flag is false
        // again and the check repeats next frame.
        readyToClaim = true;
        UpdateUI();
        SnapToReward();
    } else {
        // A span of 5 hours, 3 minutes and 9 seconds appears as 05:03:09.
        setText(textTimeDue, "Next Free Reward In " + DailyRewards::GetFormattedTime(left) + " Hours Later");
    }
}

void DailyRewardsInterface::ShowWindow() {
    showWindow(true);
    UpdateUI();
    SnapToReward();
    // UpdateUI has just set the flag. When nothing is claimable, the countdown text is written now
    // instead of showing an old one.
    if (!readyToClaim) CheckTimeDifference();
}

void DailyRewardsInterface::showWindow(bool shown) {
    show(canvas, shown);
}

void DailyRewardsInterface::onUpdate() {
    // The clock moves first, so the countdown below is worked out from this frame's time.
    if (DailyRewards* rewards = dailyRewards.get()) rewards->TickTime();
    if (!readyToClaim) CheckTimeDifference();
}

}  // namespace vel
