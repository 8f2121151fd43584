// The daily prize calendar on a clock of the test's own: which day opens when, claiming, the
// window's countdown and buttons, the test buttons, pauses, and a broken stored time.
#include <gtest/gtest.h>

#include "menus/DailyRewardUI.h"
#include "menus/DailyRewards.h"
#include "menus/DailyRewardsInterface.h"
#include "menus/IntegrationDailyRewards.h"
#include "menus/MainMenu.h"
#include "menus/UpdatedRewarded.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

using std::chrono::hours;

// One fixed moment that each rig's clock starts from, so the hours since a claim come out the same
// on whatever day the tests run.
const LocalDateTime kNoon = LocalDateTime::wallClock(2027, 6, 15, 12, 0, 0, std::chrono::minutes(120));

// Takes fractions and negative values: 47.9 keeps the nine tenths that whole std::chrono::hours
// would lose, and -30 puts a claim into the future. The cast to Ticks cuts off anything finer than
// one tick.
Ticks hoursOf(double h) {
    return std::chrono::duration_cast<Ticks>(std::chrono::duration<double, std::ratio<3600>>(h));
}

// The component paths start at the template's own root, so "Day" as the background means the
// root's white Image. Only the picture is grey (0.5), and that grey is what the colour test
// expects on the background of days still ahead, so the two have to change together.
const char* const kDayTemplate = R"({"name": "Day", "components": [
  {"type": "UiRect"}, {"type": "Image", "color": [1, 1, 1, 1]},
  {"type": "DailyRewardUI", "showRewardName": true, "textDay": "Day/DayText", "textReward": "Day/Amount",
   "imageRewardBackground": "Day", "imageReward": "Day/Picture", "colorClaim": [0, 1, 0, 1]}],
 "children": [{"name": "DayText", "components": [{"type": "Text"}]},
              {"name": "Amount", "components": [{"type": "Text"}]},
              {"name": "Picture", "components": [{"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]}]})";

// Seven days; day 4 is a prize without an amount.
const char* const kMenuScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "MainMenu", "_TotalScore": "Score"}]},
  {"name": "Score", "components": [{"type": "Text"}]},
  {"name": "Highlights", "components": [{"type": "UpdatedRewarded", "CurrentUpdateImag":
     ["Highlights/D1", "Highlights/D2", "Highlights/D3", "Highlights/D4", "Highlights/D5", "Highlights/D6", "Highlights/D7"]}],
   "children": [{"name": "D1", "active": false}, {"name": "D2", "active": false}, {"name": "D3", "active": false},
                {"name": "D4", "active": false}, {"name": "D5", "active": false}, {"name": "D6", "active": false},
                {"name": "D7", "active": false}]},
  {"name": "Calendar", "components": [
     {"type": "DailyRewards", "rewards": [
        {"unit": "Score", "reward": 100, "sprite": "coin"}, {"unit": "Score", "reward": 150, "sprite": "coin"},
        {"unit": "Score", "reward": 200, "sprite": "coin"}, {"unit": "Surprise", "reward": 0, "sprite": "box"},
        {"unit": "Score", "reward": 300, "sprite": "coin"}, {"unit": "Score", "reward": 400, "sprite": "coin"},
        {"unit": "Score", "reward": 600, "sprite": "chest"}]},
     {"type": "DailyRewardsInterface", "canvas": "Calendar/Window", "dailyRewardPrefab": "Day", "isDebug": true,
      "panelDebug": "Calendar/Window/Debug", "buttonAdvanceDay": "Calendar/Window/Debug/AdvanceDay",
      "buttonAdvanceHour": "Calendar/Window/Debug/AdvanceHour", "buttonReset": "Calendar/Window/Debug/Reset",
      "buttonReloadScene": "Calendar/Window/Debug/Reload", "panelReward": "Calendar/Window/RewardPanel",
      "textReward": "Calendar/Window/RewardPanel/Text", "buttonCloseReward": "Calendar/Window/RewardPanel/Ok",
      "imageReward": "Calendar/Window/RewardPanel/Picture", "buttonClaim": "Calendar/Window/Claim",
      "buttonClose": "Calendar/Window/Close", "buttonCloseWindow": "Calendar/Window/CloseWindow",
      "textTimeDue": "Calendar/Window/TimeDue", "dailyRewardsGroup": "Calendar/Window/Scroll/Grid",
      "scrollRect": "Calendar/Window/Scroll"}],
   "children": [{"name": "Window", "components": [{"type": "Canvas"}], "children": [
     {"name": "Scroll", "components": [{"type": "UiRect", "sizeDelta": [300, 150]},
                                       {"type": "ScrollRect", "content": "Calendar/Window/Scroll/Grid"}],
      "children": [{"name": "Grid", "components": [{"type": "UiRect"},
        {"type": "GridLayoutGroup", "cellSize": [100, 100], "constraint": "FixedColumnCount", "constraintCount": 3}]}]},
     {"name": "TimeDue", "components": [{"type": "Text"}]},
     {"name": "Claim", "components": [{"type": "Button"}]},
     {"name": "Close", "components": [{"type": "Button"}]},
     {"name": "CloseWindow", "components": [{"type": "Button"}]},
     {"name": "RewardPanel", "active": false, "children": [
        {"name": "Text", "components": [{"type": "Text"}]}, {"name": "Picture", "components": [{"type": "Image"}]},
        {"name": "Ok", "components": [{"type": "Button"}]}]},
     {"name": "Debug", "active": false, "children": [
        {"name": "AdvanceDay", "components": [{"type": "Button"}]}, {"name": "AdvanceHour", "components": [{"type": "Button"}]},
        {"name": "Reset", "components": [{"type": "Button"}]}, {"name": "Reload", "components": [{"type": "Button"}]}]}]}]}]})";

// A menu scene with the calendar, on a clock that reads `clockNow` whenever the calendar asks.
struct CalendarRig {
    TestWorld world{"Menu", "Elsewhere"};
    // Members are initialised in the order they are declared, so world has to stand above this
    // reference, which is bound to the engine inside it.
    Engine& engine = *world;
    LogCapture log;
    LocalDateTime clockNow = kNoon;
    // Both pointers are null until open() fills them, so whatever goes through window, such as
    // item() and states(), needs open() first.
    DailyRewards* rewards = nullptr;
    DailyRewardsInterface* window = nullptr;

    // The template and both scenes are written before any load. Opening the menu is left to
    // open(), so a test can first put saved values into the store.
    CalendarRig() {
        world.writeTemplate("Day", kDayTemplate);
        world.writeScene("Menu", kMenuScene);
        world.writeScene("Elsewhere", R"({"objects": []})");
        // A static that outlives the rig, which is why the destructor sets it back to 0; otherwise
        // the value would carry over into the next test of the process.
        MainMenu::isActiveCanvas = 1;
    }
    ~CalendarRig() { MainMenu::isActiveCanvas = 0; }
    // The last claim: `day`, `hoursAgo` hours before the clock's time.
    void claimedBefore(int day, double hoursAgo) {
        // Has to run before open(), because the calendar takes the saved claim into account when
        // it starts. The time is counted from clockNow as it stands at the call: at noon with 10
        // hours, the store gets 02:00 of the same day.
        world.store.setInt("LastReward", day);
        world.store.setString("LastRewardTime", (clockNow - hoursOf(hoursAgo)).toRoundTrip());
    }
    // The clock is replaced between the load and the first frame, because the calendar starts up
    // in that frame and works out the open day there. Swapped in after runFrame(), it would come
    // too late for that first decision.
    void open() {
        engine.loadSceneNow("Menu");
        rewards = DailyRewards::instance(engine);
        // Captures the rig and not a copy of the time, so a test can change clockNow later and the
        // calendar's next reading sees the new value.
        rewards->clock = [this] { return clockNow; };
        window = rewards->getComponent<DailyRewardsInterface>();
        engine.runFrame();
    }
    void pressButton(const std::string& name) { press(engine, "Calendar/Window/" + name); }
    // True only if the object and all its parents are active, so a switched-on button in a closed
    // window counts as not shown. Use part() to look at a button's own switch while the window is
    // closed.
    bool shown(const std::string& path) { return objectAt(engine, path)->activeInHierarchy(); }
    bool windowShown() { return shown("Calendar/Window"); }
    // Shown once the window is (the window itself may be closed).
    bool part(const std::string& name) { return objectAt(engine, "Calendar/Window/" + name)->activeSelf(); }
    std::string status() { return textAt(engine, "Calendar/Window/TimeDue"); }
    // Days count from 1 and the list from 0, so day 7 is index 6. A day outside the list makes
    // at() throw instead of reading past the end.
    DailyRewardUI& item(int day) { return *window->dailyRewardsUI.at(static_cast<size_t>(day - 1)).get(); }
    std::string states() {  // A = claimable, - = ahead, C = claimed, day 1 first
        std::string s;
        // One letter per spawned day, so the length is checked too: with seven days and three
        // claimed, the fourth open, the result is "CCCA---". Any state other than the two named
        // here becomes a dash.
        for (auto& h : window->dailyRewardsUI)
            s += h->state == DailyRewardState::UNCLAIMED_AVAILABLE ? 'A'
                 : h->state == DailyRewardState::CLAIMED           ? 'C'
                                                                   : '-';
        return s;
    }
};

// Nothing is stored about claims, so day 1 opens without any waiting. The claim adds its 100 to
// the stored 250, and the window swaps its Claim button for Close.
TEST(DailyPrize, OnTheFirstStartDayOneIsOpenAtOnceAndItsClaimIsStoredAndShown) {
    CalendarRig rig;
    rig.world.store.setInt("TotalScore", 250);
    rig.open();
    EXPECT_TRUE(rig.windowShown());
    EXPECT_EQ(rig.states(), "A------");
    EXPECT_TRUE(rig.shown("Calendar/Window/Claim"));
    EXPECT_FALSE(rig.shown("Calendar/Window/Close"));
    EXPECT_TRUE(rig.shown("Highlights/D1"));
    EXPECT_EQ(rig.status(), "You can claim your reward!");

    rig.pressButton("Claim");
    EXPECT_EQ(rig.world.store.getInt("LastReward"), 1);
    // The stored time equals now only because the test offset is zero here; with an offset, the
    // claim is stored as now plus that offset.
    EXPECT_EQ(rig.world.store.getString("LastRewardTime"), rig.rewards->now.toRoundTrip());
    EXPECT_EQ(rig.world.store.getInt("DebugTime"), 0);
    EXPECT_EQ(rig.world.store.getInt("TotalScore"), 350);
    EXPECT_EQ(textAt(rig.engine, "Score"), "350");  // the menu shows it without being reopened
    EXPECT_TRUE(rig.shown("Calendar/Window/RewardPanel"));
    EXPECT_EQ(textAt(rig.engine, "Calendar/Window/RewardPanel/Text"), "You got 100 Score!");
    EXPECT_FALSE(rig.shown("Highlights/D1"));
    EXPECT_EQ(rig.states(), "C------");
    EXPECT_FALSE(rig.shown("Calendar/Window/Claim"));
    EXPECT_TRUE(rig.shown("Calendar/Window/Close"));
    EXPECT_TRUE(rig.log.contains(" Reward [100 Score] Claimed!", LogLevel::Info));

    rig.pressButton("RewardPanel/Ok");  // without keepOpen the window goes with the panel
    EXPECT_FALSE(rig.shown("Calendar/Window/RewardPanel"));
    EXPECT_FALSE(rig.windowShown());
}

// The rule under test goes by the age of the last claim: below 24 hours nothing opens, from 24 up
// to just under 48 the next day opens, and from 48 on the cycle restarts at day 1. After day 7 the
// next day is day 1 again. The rows sit on both sides of these limits, 47.9 and 48 among them.
TEST(DailyPrize, TheDayThatOpensFollowsTheHoursSinceTheLastClaim) {
    struct Case {
        int lastDay;
        double hoursAgo;
        int open;  // 0: none
        const char* states;
        // The hours in the log are cut to whole numbers, so a claim 47.9 hours old is reported as
        // 47.
        const char* logLine;
    };
    const Case cases[] = {
        {3, 30, 4, "CCCA---", " Player can claim prize 4"},
        {3, 24, 4, "CCCA---", " Last claim was 24 hours ago."},
        {3, 47.9, 4, "CCCA---", " Last claim was 47 hours ago."},
        {3, 10, 0, "CCC----", " Last claim was 10 hours ago."},
        {3, 50, 1, "A------", " Prize reset "},  // a day was missed: the cycle starts again
        {3, 48, 1, "A------", " Prize reset "},
        {7, 30, 1, "A------", " Last claim was 30 hours ago."},    // the cycle was complete
        {3, -30, 0, "CCC----", " Last claim was -30 hours ago."},  // a clock turned back opens nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.lastDay << ", " << c.hoursAgo << " hours ago");
        // A new rig for each row, so neither the store nor the calendar of one case reaches the
        // next.
        CalendarRig rig;
        rig.claimedBefore(c.lastDay, c.hoursAgo);
        rig.open();
        EXPECT_EQ(rig.rewards->availableReward, c.open);
        EXPECT_EQ(rig.states(), c.states);
        // The window opens by itself only when there is a prize to claim; in the rows with open 0
        // it stays closed.
        EXPECT_EQ(rig.windowShown(), c.open > 0);
        EXPECT_EQ(rig.shown("Calendar/Window/Claim"), c.open > 0);
        EXPECT_TRUE(rig.log.contains(c.logLine, LogLevel::Info));
        if (c.open > 0) {
            EXPECT_TRUE(rig.shown("Highlights/D" + std::to_string(c.open)));
        }
    }
}

// A day has 24 hours, so 10 hours after the claim 14 are left, and the first frame takes that just
// below 14:00:00. clockNow stands still throughout: the countdown moves because the calendar adds
// the time of the engine's frames to the time it read at the start.
TEST(DailyPrize, TenHoursAfterAClaimTheStatusCountsDownFromFourteenHours) {
    CalendarRig rig;
    rig.claimedBefore(2, 10);
    rig.open();
    EXPECT_EQ(rig.status(), "Next Free Reward In 13:59:59 Hours Later");  // one frame has passed
    EXPECT_FALSE(rig.windowShown());
    // part() and not shown(), since the closed window would make both buttons count as hidden.
    EXPECT_TRUE(rig.part("Close"));
    EXPECT_FALSE(rig.part("Claim"));
    rig.engine.runSeconds(600.0);
    EXPECT_EQ(rig.status(), "Next Free Reward In 13:49:59 Hours Later");
    EXPECT_EQ(rig.rewards->availableReward, 0);
}

TEST(DailyPrize, TheWindowTurnsClaimableTheMomentTheDayIsFull) {
    CalendarRig rig;
    // Half a second short of 24 hours. What is left shows as 00:00:00 because fractions of a
    // second are dropped, yet the day is not open, so a zero countdown alone does not mean
    // claimable.
    rig.claimedBefore(5, 24.0 - 0.5 / 3600.0);
    rig.open();
    EXPECT_EQ(rig.status(), "Next Free Reward In 00:00:00 Hours Later");
    EXPECT_FALSE(rig.part("Claim"));
    // Together with the frame already run in open(), this takes the claim's age past 24 hours. The
    // switch has to come from the running frames, as nothing reloads the scene or changes the
    // clock.
    rig.engine.runSeconds(0.5);
    EXPECT_EQ(rig.status(), "You can claim your reward!");
    EXPECT_TRUE(rig.part("Claim"));
    EXPECT_FALSE(rig.part("Close"));
    EXPECT_EQ(rig.states(), "CCCCCA-");
    EXPECT_TRUE(rig.shown("Highlights/D6"));
}

TEST(DailyPrize, ASecondClaimOfTheSameDayIsRefusedAndNothingIsStored) {
    CalendarRig rig;
    rig.open();
    rig.pressButton("Claim");
    const std::string claimedAt = rig.world.store.getString("LastRewardTime");
    // Called directly because the claim has hidden the button. The refusal therefore has to sit in
    // ClaimPrize() itself, and the score stays at 100 instead of growing again.
    rig.rewards->ClaimPrize();
    EXPECT_TRUE(
        rig.log.contains("Error! The player is trying to claim the same reward twice.", LogLevel::Error));
    EXPECT_EQ(rig.world.store.getInt("TotalScore"), 100);
    EXPECT_EQ(rig.world.store.getInt("LastReward"), 1);
    EXPECT_EQ(rig.world.store.getString("LastRewardTime"), claimedAt);
}

// Follows the offset through a restart. The first claim is at offset 0; one hour on is too early
// for day 2, and another 24 make 25 hours, which lies between 24 and 48 and opens it. The scores
// add up to 100 + 150 = 250.
TEST(DailyPrize, TheTestButtonsMoveTheClockOnAndTheOffsetIsKeptWithTheClaim) {
    int lastReward = 0, debugHours = 0;
    std::string claimedAt;
    LocalDateTime claimClock;
    {
        // This rig lives in its own block and is gone before the next one is built. Each rig has
        // its own store, so the saved values are carried over by hand in the variables above.
        CalendarRig rig;
        rig.open();
        ASSERT_TRUE(rig.shown("Calendar/Window/Debug"));
        rig.pressButton("Claim");
        rig.pressButton("Debug/AdvanceHour");
        EXPECT_EQ(rig.rewards->availableReward, 0);
        rig.pressButton("Debug/AdvanceDay");
        EXPECT_EQ(rig.rewards->availableReward, 2);
        EXPECT_TRUE(rig.part("Claim"));
        rig.pressButton("Claim");
        EXPECT_EQ(rig.world.store.getInt("TotalScore"), 250);
        lastReward = rig.world.store.getInt("LastReward");
        debugHours = rig.world.store.getInt("DebugTime");
        claimedAt = rig.world.store.getString("LastRewardTime");
        // now is the time without the test offset; the stored claim time is this value plus 25
        // hours.
        claimClock = rig.rewards->now;
    }
    EXPECT_EQ(lastReward, 2);
    EXPECT_EQ(debugHours, 25);
    EXPECT_EQ(claimedAt, (claimClock + hours(25)).toRoundTrip());

    // The next start reads the offset back: the claim just made is still 0 hours old.
    CalendarRig next;
    next.world.store.setInt("LastReward", lastReward);
    next.world.store.setInt("DebugTime", debugHours);
    next.world.store.setString("LastRewardTime", claimedAt);
    // The clock shows the same time as at the claim. Only with the 25 hours added again does the
    // claim come out 0 hours old; without them it would seem to lie 25 hours ahead.
    next.clockNow = claimClock;
    next.open();
    EXPECT_EQ(next.rewards->debugTime, hours(25));
    EXPECT_EQ(next.rewards->availableReward, 0);
    EXPECT_TRUE(next.log.contains(" Last claim was 0 hours ago.", LogLevel::Info));
}

// Day 4 has a reward of 0, so the message gives just the unit and the score stays at 500. The
// claim still counts: LastReward moves on to 4. Unlike after a claim with an amount, the day's
// highlight stays on.
TEST(DailyPrize, APrizeWithoutAnAmountLeavesTheScoreAndTheHighlight) {
    CalendarRig rig;
    rig.world.store.setInt("TotalScore", 500);
    rig.claimedBefore(3, 30);
    rig.open();
    ASSERT_TRUE(rig.shown("Highlights/D4"));
    rig.pressButton("Claim");
    EXPECT_EQ(textAt(rig.engine, "Calendar/Window/RewardPanel/Text"), "You got Surprise!");
    EXPECT_EQ(rig.world.store.getInt("TotalScore"), 500);
    EXPECT_EQ(rig.world.store.getInt("LastReward"), 4);
    EXPECT_TRUE(rig.shown("Highlights/D4"));
}

TEST(DailyPrize, ComingBackFromAPauseReadsTheClockAgain) {
    CalendarRig rig;
    rig.open();
    rig.pressButton("Claim");
    // Only the clock jumps; no frame runs, so the calendar cannot know yet. Going into the pause
    // changes nothing, and it is the return from it that reads the clock and opens day 2.
    rig.clockNow = rig.clockNow + hours(25);
    rig.engine.setApplicationPaused(true);
    EXPECT_EQ(rig.rewards->availableReward, 0);
    rig.engine.setApplicationPaused(false);
    EXPECT_EQ(rig.rewards->availableReward, 2);
    // The open day is known at once after the pause, but the window is checked after one more
    // frame.
    rig.engine.runFrame();
    EXPECT_TRUE(rig.shown("Calendar/Window/Claim"));
    EXPECT_EQ(rig.status(), "You can claim your reward!");
}

TEST(DailyPrize, TheResetButtonForgetsEveryClaim) {
    CalendarRig rig;
    rig.claimedBefore(4, 5);
    rig.world.store.setInt("DebugTime", 3);
    rig.open();
    // Opened by hand, as the claim is 5 hours old and the offset adds 3: at 8 hours nothing is
    // claimable and the window would stay closed, with the Reset button out of reach.
    rig.window->ShowWindow();
    ASSERT_TRUE(rig.windowShown());
    rig.pressButton("Debug/Reset");
    // The keys have to be gone, not set to zero or empty, so that the next start is the same as a
    // first one.
    for (const char* key : {"LastReward", "LastRewardTime", "DebugTime"})
        EXPECT_FALSE(rig.world.store.hasKey(key)) << key;
    EXPECT_EQ(rig.rewards->debugTime, Ticks::zero());
    rig.engine.runFrame();
    EXPECT_EQ(rig.rewards->availableReward, 1);
    EXPECT_EQ(rig.states(), "A------");
    EXPECT_TRUE(rig.shown("Calendar/Window/Claim"));
}

// The saved day 2 does not help without a readable time: the calendar logs an error and treats the
// player as new. The bad text stays in the store until a claim replaces it with a time that can be
// parsed.
TEST(DailyPrize, AStoredTimeThatIsNotADateTimeIsReportedAndDayOneOpens) {
    CalendarRig rig;
    rig.world.store.setInt("LastReward", 2);
    rig.world.store.setString("LastRewardTime", "yesterday");
    rig.open();
    EXPECT_TRUE(rig.log.contains("\"LastRewardTime\" 'yesterday' is not a date-time", LogLevel::Error));
    EXPECT_EQ(rig.rewards->availableReward, 1);
    EXPECT_EQ(rig.world.store.getString("LastRewardTime"), "yesterday");  // kept until the next claim
    rig.pressButton("Claim");
    EXPECT_TRUE(LocalDateTime::parseRoundTrip(rig.world.store.getString("LastRewardTime")));
}

TEST(DailyPrize, AnOutOfRangeTestOffsetIsReportedAndIgnored) {
    CalendarRig rig;
    // The value fits into a 32-bit int but stands for hours, about 228,000 years of them. The
    // calendar has to reject it before using it as an offset, and goes on with zero.
    rig.world.store.setInt("DebugTime", 2'000'000'000);
    rig.open();
    EXPECT_TRUE(rig.log.contains("\"DebugTime\"", LogLevel::Error));
    EXPECT_EQ(rig.rewards->debugTime, Ticks::zero());
}

TEST(DailyPrize, TheDaysShowTheirPrizeAndTheirStateInTheirBackground) {
    CalendarRig rig;
    rig.claimedBefore(2, 30);
    rig.open();
    EXPECT_EQ(rig.item(1).textDay->text, "Day 1");
    EXPECT_EQ(rig.item(7).textDay->text, "Day 7");
    EXPECT_EQ(rig.item(1).textReward->text, "100 Score");
    EXPECT_EQ(rig.item(4).textReward->text, "Surprise");
    EXPECT_EQ(rig.item(7).imageReward->sprite, "chest");
    // Claimed days and the open day share the template's colorClaim. The grey for days ahead is
    // the colour of the template's picture, not the white its background starts with.
    const glm::vec4 claimed(0, 1, 0, 1), ahead(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(rig.item(1).imageRewardBackground->color, claimed);
    EXPECT_EQ(rig.item(3).imageRewardBackground->color, claimed);  // the open day
    EXPECT_EQ(rig.item(4).imageRewardBackground->color, ahead);
}

// Seven days in three columns make three rows, and the position follows the row of the next day: 1
// minus row / 2. After day 3 that is day 4 in row 1, so 0.5; after day 6 it is day 7 in row 2, so
// 0. The viewport of 150 is lower than the 300 of the rows, which leaves something to scroll.
TEST(DailyPrize, TheGridScrollsToTheRowOfTheDayAfterTheLastClaim) {
    struct Case {
        int lastDay;
        float position;  // 1: the top row shows
    };
    for (Case c : {Case{0, 1.0f}, Case{3, 0.5f}, Case{6, 0.0f}}) {
        SCOPED_TRACE(c.lastDay);
        CalendarRig rig;
        // Day 0 stands for no claim at all, so the store is left empty.
        if (c.lastDay > 0) rig.claimedBefore(c.lastDay, 30);
        rig.open();
        EXPECT_FLOAT_EQ(objectAt(rig.engine, "Calendar/Window/Scroll")
                            ->getComponent<ScrollRect>()
                            ->verticalNormalizedPosition,
                        c.position);
    }
}

TEST(DailyPrize, TheCalendarOutlivesSceneLoadsAndASecondCopyTakesItselfOut) {
    CalendarRig rig;
    rig.open();
    // Kept as an address, to prove later that the calendar is the same object and not a new one
    // with the same name.
    Object* calendar = &rig.rewards->object();
    rig.engine.loadSceneNow("Elsewhere");
    rig.engine.runFrame();
    EXPECT_EQ(objectAt(rig.engine, "Calendar"), calendar);
    // The scene file brings its own Calendar, so for a moment there are two. The frame after the
    // load gives the newcomer time to remove itself before the roots are counted.
    rig.engine.loadSceneNow("Menu");
    rig.engine.runFrame();
    EXPECT_EQ(DailyRewards::_instance.get(), rig.rewards);
    int calendars = 0;
    // The comparison adds 1 for a root of that name and 0 for others.
    for (Object* root : rig.engine.rootObjects()) calendars += root->name() == "Calendar";
    EXPECT_EQ(calendars, 1);
    EXPECT_EQ(rig.window->dailyRewardsUI.size(), 7u);  // the kept window did not spawn its days again
}

TEST(DailyPrize, AFailedStartUpLeavesTheWindowAloneAndNothingClaimable) {
    CalendarRig rig;
    // Loads by hand instead of through open(), because the error and the listener must be in place
    // before the first frame, in which the calendar reports its start.
    rig.engine.loadSceneNow("Menu");
    rig.rewards = DailyRewards::instance(rig.engine);
    rig.rewards->isErrorConnect = true;
    rig.rewards->errorMessage = "no clock";
    bool told = false;
    rig.rewards->onInitialize.add(
        [&](bool error, const std::string& message) { told = error && message == "no clock"; });
    rig.engine.runFrame();
    EXPECT_TRUE(told);
    EXPECT_EQ(rig.rewards->availableReward, 0);
    EXPECT_FALSE(objectAt(rig.engine, "Calendar/Window")->activeSelf());
}

// instance() creates the calendar when it finds none, and the second call has to return the same
// one instead of making another.
TEST(DailyPrize, WithoutACalendarInTheSceneOneIsMadeOnItsOwnObject) {
    TestWorld world;
    DailyRewards* made = DailyRewards::instance(*world);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "DailyRewards");
    EXPECT_EQ(DailyRewards::instance(*world), made);
}

// Full days are left out, so 26 hours read as 02:00:00. Parts of a second are cut and not rounded
// up, as the last row shows: 59 seconds and a large remainder stay at 59.
TEST(DailyPrize, TimeLeftShowsHoursMinutesAndSecondsWithoutTheDays) {
    using std::chrono::minutes;
    using std::chrono::seconds;
    struct Case {
        Ticks span;
        const char* text;
    };
    const Case cases[] = {
        {hours(14), "14:00:00"},
        {hours(1) + minutes(2) + seconds(3), "01:02:03"},
        {hours(26), "02:00:00"},
        {seconds(59) + Ticks(9'999'999), "00:00:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyRewards::GetFormattedTime(c.span), c.text);
}

TEST(DailyPrize, TheSampleListenerKeepsItsOwnTotalOfTheClaims) {
    CalendarRig rig;
    rig.open();
    // Added after the calendar has started, so the listener has to catch claims without having
    // seen the start. Its total goes under its own key, apart from TotalScore.
    rig.engine.createObject("Listener")->addComponent<IntegrationDailyRewards>();
    rig.pressButton("Claim");
    EXPECT_EQ(rig.world.store.getInt("MY_REWARD_KEY"), 100);
    EXPECT_TRUE(rig.log.contains("Claimed Score 100", LogLevel::Info));
}

// BeforeClaim() takes a position from 0, while the log counts days from 1: position 3 in a list of
// one is reported as day 4 and switches nothing.
TEST(DayHighlights, AreSwitchedByPositionAndAPositionWithoutOneIsReported) {
    TestWorld world;
    LogCapture log;
    auto* highlights = world->createObject("Highlights")->addComponent<UpdatedRewarded>();
    Object* first = world->createObject("D1");
    highlights->CurrentUpdateImag.emplace_back(first);
    EXPECT_EQ(UpdatedRewarded::ins.get(), highlights);
    highlights->BeforeClaim(0, false);
    EXPECT_FALSE(first->activeSelf());
    highlights->BeforeClaim(0, true);
    EXPECT_TRUE(first->activeSelf());
    highlights->BeforeClaim(3, true);
    EXPECT_TRUE(log.contains("no highlight for calendar day 4", LogLevel::Error));
}

}  // namespace
}  // namespace vel::test
