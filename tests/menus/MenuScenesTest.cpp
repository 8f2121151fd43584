// The menu scenes as the player meets them: the animal shop and the daily prize calendar in the
// main menu, the pages of the level selection, through the real scene files and their buttons.
#include <gtest/gtest.h>

#include <limits>

#include "menus/DailyRewards.h"
#include "menus/InAppC.h"
#include "menus/MainMenu.h"
#include "menus/ScrollController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/SceneDriver.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// 2027-03-01 10:00 at UTC+01:00: the calendar's clock in these tests.
const LocalDateTime kMorning = LocalDateTime::wallClock(2027, 3, 1, 10, 0, 0, std::chrono::minutes(60));

// Fixture on the real scene files. The log is captured from the beginning, so expectNoErrors also
// covers errors raised while a scene loads and starts.
struct MenuScene : ::testing::Test {
    GameWorld game;
    Engine& engine = *game.engine;
    LogCapture log;

    // The greeting flag is static. It is cleared before each test so that the greeting appears,
    // and again afterwards so that tests elsewhere in the process do not inherit it.
    void SetUp() override { MainMenu::isActiveCanvas = 0; }
    void TearDown() override { MainMenu::isActiveCanvas = 0; }

    // Opens the main menu with the calendar on `clock`, answers the consent prompt and puts the
    // greeting away.
    void openMenu(LocalDateTime clock = kMorning) {
        engine.loadSceneNow("MainMenu");
        // The calendar comes with the scene, so its clock can be replaced only after the load. It
        // must happen before the first frame, because the calendar then decides by its clock
        // whether a prize is due and its window opens.
        DailyRewards::instance(engine)->clock = [clock] { return clock; };
        engine.runFrames(2);
        press(engine, "Consent/Window/Yes");
        press(engine, "RewardedPanel/Window/Close");
        engine.runFrame();
    }
    // Asks whether the object and all its parents are active, so a button in a hidden window is
    // not shown. A path that finds no object also gives false; a check for "not shown" therefore
    // says nothing about whether the path is spelled right.
    bool shown(const std::string& path) {
        Object* o = objectAt(engine, path);
        return o && o->activeInHierarchy();
    }
    // For windows that are hidden by switching off their Canvas while the object stays active,
    // where shown() would still say true. The object at the path must carry a Canvas.
    bool canvasShown(const std::string& path) {
        Object* o = objectAt(engine, path);
        return o && o->activeInHierarchy() && o->getComponent<Canvas>()->enabled();
    }
    void expectNoErrors() {
        for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
};

TEST_F(MenuScene, TheAnimalsButtonOpensTheShopInPlaceOfTheMenuAndItsButtonBringsTheMenuBack) {
    openMenu();
    // On a first visit the calendar opens by itself; it is put away to leave the menu alone on
    // screen.
    press(engine, "DailyRewards/Window/Panel/CloseWindow");
    ASSERT_FALSE(shown("Shop"));
    press(engine, "MenuCanvas/AnimalsButton");
    EXPECT_TRUE(shown("Shop/ShopCanvas"));
    EXPECT_TRUE(shown("Shop/Player1"));
    EXPECT_FALSE(shown("MenuCanvas"));
    EXPECT_FALSE(shown("Tiger"));
    // The shop was inactive until the button was pressed, so its first frame is still to come and
    // the price label is read after it.
    engine.runFrame();
    EXPECT_EQ(textAt(engine, "Shop/ShopCanvas/Price"), " Free");
    press(engine, "Shop/ShopCanvas/CloseButton");
    EXPECT_FALSE(shown("Shop"));
    EXPECT_TRUE(shown("MenuCanvas"));
    EXPECT_TRUE(shown("Tiger"));
    expectNoErrors();
}

// The scene file has its own prices: the second animal costs 1000 here. The score of 1200 reaches
// that and is still 1200 after the purchase.
TEST_F(MenuScene, AStrongerAnimalIsBoughtWithScoreAndPlayedWithItsSkin) {
    game.store.setInt("TotalScore", 1200);
    openMenu();
    press(engine, "MenuCanvas/AnimalsButton");
    engine.runFrame();
    EXPECT_EQ(textAt(engine, "Shop/ShopCanvas/Balance"), "1200");
    press(engine, "Shop/ShopCanvas/NextButton");
    EXPECT_EQ(textAt(engine, "Shop/ShopCanvas/Price"), ":1000");
    ASSERT_TRUE(shown("Shop/ShopCanvas/BuyButton"));
    EXPECT_FALSE(shown("Shop/ShopCanvas/PlayButton"));
    EXPECT_TRUE(shown("Shop/ShopCanvas/Dots/Dot1/On"));
    EXPECT_FALSE(shown("Shop/ShopCanvas/Dots/Dot0/On"));
    press(engine, "Shop/ShopCanvas/BuyButton");
    ASSERT_TRUE(shown("Shop/ShopCanvas/BuyPop"));
    press(engine, "Shop/ShopCanvas/BuyPop/Window/Yes");
    EXPECT_EQ(game.store.getInt("LionSkin"), 1);
    EXPECT_EQ(game.store.getInt("TotalScore"), 1200);  // the price is a threshold
    EXPECT_EQ(objectAt(engine, "Shop/Player1")->getComponent<MeshRenderer>()->material.name(), "LionSkin");
    press(engine, "Shop/ShopCanvas/PlayButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    // Play stores the index of the animal on display, and the lion is animal 1.
    EXPECT_EQ(game.store.getInt("PlayerIndex"), 1);
    expectNoErrors();
}

// The animal costs 1000 and the player has 800. A video closed early adds nothing and leaves the
// pop-up open for another try; one watched to the end makes 800 + 300 = 1100, which is enough to
// reach the purchase question.
TEST_F(MenuScene, TooLittleScoreOffersAVideoWhoseEndGivesThreeHundred) {
    game.store.setInt("TotalScore", 800);
    openMenu();
    simulatedMediation(engine).setViewer(SimulatedViewer::ClosesEarly);
    press(engine, "MenuCanvas/AnimalsButton");
    press(engine, "Shop/ShopCanvas/NextButton");
    press(engine, "Shop/ShopCanvas/BuyButton");
    ASSERT_TRUE(shown("Shop/ShopCanvas/NotEnoughPop"));
    press(engine, "Shop/ShopCanvas/NotEnoughPop/Window/Watch");
    // The simulated video plays and reports its result over the next frames, so the score is read
    // after them and not right after the press.
    engine.runFrames(2);
    EXPECT_EQ(game.store.getInt("TotalScore"), 800);  // closed early: nothing
    EXPECT_TRUE(shown("Shop/ShopCanvas/NotEnoughPop"));

    simulatedMediation(engine).setViewer(SimulatedViewer::WatchesToEnd);
    press(engine, "Shop/ShopCanvas/NotEnoughPop/Window/Watch");
    engine.runFrames(2);
    EXPECT_EQ(game.store.getInt("TotalScore"), 1100);
    EXPECT_FALSE(shown("Shop/ShopCanvas/NotEnoughPop"));
    ASSERT_TRUE(shown("Shop/ShopCanvas/RewardedVideoPop"));
    press(engine, "Shop/ShopCanvas/RewardedVideoPop/Window/Ok");
    press(engine, "Shop/ShopCanvas/BuyButton");
    EXPECT_TRUE(shown("Shop/ShopCanvas/BuyPop"));
    expectNoErrors();
}

// The first day's prize is 100, so 250 becomes 350 in the store and in the menu's label. The claim
// also stores its time, from which the wait for the next prize is counted.
TEST_F(MenuScene, TheCalendarOpensOnTheFirstVisitAndItsClaimShowsInTheMenuScore) {
    game.store.setInt("TotalScore", 250);
    openMenu();
    ASSERT_TRUE(shown("DailyRewards/Window"));
    EXPECT_TRUE(shown("MenuCanvas/DailyButton/Ready1"));
    press(engine, "DailyRewards/Window/Panel/Claim");
    EXPECT_EQ(game.store.getInt("TotalScore"), 350);
    EXPECT_EQ(textAt(engine, "MenuCanvas/ScoreLabel"), "350");
    EXPECT_EQ(textAt(engine, "DailyRewards/Window/Panel/RewardPanel/Text"), "You got 100 Score!");
    EXPECT_FALSE(shown("MenuCanvas/DailyButton/Ready1"));
    const auto claimedAt = LocalDateTime::parseRoundTrip(game.store.getString("LastRewardTime"));
    ASSERT_TRUE(claimedAt);
    EXPECT_GE(*claimedAt - kMorning, Ticks::zero());  // the calendar's clock ran on for a few frames
    EXPECT_LT(*claimedAt - kMorning, std::chrono::seconds(1));
    press(engine, "DailyRewards/Window/Panel/RewardPanel/Ok");
    EXPECT_FALSE(shown("DailyRewards/Window"));
    press(engine, "MenuCanvas/DailyButton");
    engine.runFrame();
    EXPECT_TRUE(shown("DailyRewards/Window"));
    // The clock has run on a little since the claim, so slightly less than 24 hours remain and the
    // countdown already reads 23:59:59.
    EXPECT_EQ(textAt(engine, "DailyRewards/Window/Panel/TimeDue"),
              "Next Free Reward In 23:59:59 Hours Later");
    expectNoErrors();
}

TEST_F(MenuScene, TheCalendarStaysClosedWhenNothingCanBeClaimedAndSurvivesTheWayIntoTheLevels) {
    // A claim made five hours ago: the next day's prize is not due yet, so the window has no
    // reason to open by itself.
    game.store.setInt("LastReward", 2);
    game.store.setString("LastRewardTime", (kMorning - std::chrono::hours(5)).toRoundTrip());
    openMenu();
    EXPECT_FALSE(shown("DailyRewards/Window"));
    Object* calendar = objectAt(engine, "DailyRewards");
    press(engine, "MenuCanvas/PlayButton");
    engine.runFrame();
    ASSERT_EQ(engine.sceneName(), "LevelSelection");
    // Compares the object itself and not just its path: the calendar must be the same one carried
    // over the scene change and not a new one built by the level selection.
    EXPECT_EQ(objectAt(engine, "DailyRewards"), calendar);
    expectNoErrors();
}

// The calendar outlives the menu it came with, so the new menu's button and score label have to be
// connected to the kept one. Returning does not open the window by itself, even though the first
// day is still unclaimed.
TEST_F(MenuScene, BackInTheMenuTheDailyButtonShowsTheOpenDayAndOpensTheKeptCalendar) {
    openMenu();
    press(engine, "DailyRewards/Window/Panel/CloseWindow");
    press(engine, "MenuCanvas/PlayButton");
    engine.runFrame();
    ASSERT_EQ(engine.sceneName(), "LevelSelection");
    engine.loadSceneNow("MainMenu");
    engine.runFrame();
    EXPECT_TRUE(shown("MenuCanvas/DailyButton/Ready1"));
    EXPECT_FALSE(shown("DailyRewards/Window"));
    press(engine, "MenuCanvas/DailyButton");
    EXPECT_TRUE(shown("DailyRewards/Window"));
    press(engine, "DailyRewards/Window/Panel/Claim");
    EXPECT_EQ(textAt(engine, "MenuCanvas/ScoreLabel"), "100");  // the new menu's score
    expectNoErrors();
}

TEST_F(MenuScene, FreeScoreNeedsTheWholeVideoAndTheWindowCloses) {
    game.store.setInt("TotalScore", 100);
    openMenu();
    press(engine, "DailyRewards/Window/Panel/CloseWindow");
    press(engine, "MenuCanvas/Item4");  // opens the settings bar
    // The settings bar needs ten frames to open, and the free-score item belongs to it.
    engine.runFrames(10);
    press(engine, "MenuCanvas/Item2");  // its free-score item
    ASSERT_TRUE(canvasShown("FreeCashWindow"));
    press(engine, "FreeCashWindow/Window/Take");
    engine.runFrames(2);
    // No viewer is set in this test; the simulated one watches to the end unless told otherwise,
    // so 100 becomes 400.
    EXPECT_EQ(game.store.getInt("TotalScore"), 400);
    EXPECT_EQ(textAt(engine, "MenuCanvas/ScoreLabel"), "400");
    EXPECT_FALSE(canvasShown("FreeCashWindow"));
    press(engine, "MenuCanvas/Item2");
    press(engine, "FreeCashWindow/Window/Close");
    EXPECT_FALSE(canvasShown("FreeCashWindow"));
    // An open window blocks Play, so reaching the level selection shows that closing the window
    // has released the menu.
    press(engine, "MenuCanvas/PlayButton");  // the menu is free again
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    expectNoErrors();
}

// The shop and the menu both add to the same stored total. If the menu added its 300 to the 800 it
// started with, the result would be 1100 and the shop's bonus would be lost.
TEST_F(MenuScene, TheShopsVideoBonusIsKeptWhenTheFreeScoreIsTakenAfterIt) {
    game.store.setInt("TotalScore", 800);
    openMenu();
    press(engine, "DailyRewards/Window/Panel/CloseWindow");
    press(engine, "MenuCanvas/AnimalsButton");
    press(engine, "Shop/ShopCanvas/NextButton");
    press(engine, "Shop/ShopCanvas/BuyButton");
    press(engine, "Shop/ShopCanvas/NotEnoughPop/Window/Watch");
    engine.runFrames(2);
    ASSERT_EQ(game.store.getInt("TotalScore"), 1100);
    press(engine, "Shop/ShopCanvas/RewardedVideoPop/Window/Ok");
    press(engine, "Shop/ShopCanvas/CloseButton");
    engine.runFrame();
    EXPECT_EQ(textAt(engine, "MenuCanvas/ScoreLabel"), "1100");  // the menu shows the stored total

    press(engine, "MenuCanvas/Item4");
    engine.runFrames(10);
    press(engine, "MenuCanvas/Item2");
    press(engine, "FreeCashWindow/Window/Take");
    engine.runFrames(2);
    EXPECT_EQ(game.store.getInt("TotalScore"), 1400);  // 800 + 300 from the shop + 300 free
    EXPECT_EQ(textAt(engine, "MenuCanvas/ScoreLabel"), "1400");
    expectNoErrors();
}

TEST_F(MenuScene, TheFreeScoreStopsAtTheLargestTotal) {
    // Adding 300 here would pass the largest int by 200, and signed overflow is undefined in C++.
    // The total has to stop at the maximum instead.
    game.store.setInt("TotalScore", std::numeric_limits<int>::max() - 100);
    openMenu();
    press(engine, "DailyRewards/Window/Panel/CloseWindow");
    press(engine, "MenuCanvas/Item4");
    engine.runFrames(10);
    press(engine, "MenuCanvas/Item2");
    press(engine, "FreeCashWindow/Window/Take");
    engine.runFrames(2);
    EXPECT_EQ(game.store.getInt("TotalScore"), std::numeric_limits<int>::max());
}

TEST_F(MenuScene, TheGreetingsVideoGivesThreeHundredWhenWatchedToTheEnd) {
    // Opens the menu step by step instead of through openMenu, which would close the greeting
    // whose video is wanted here.
    engine.loadSceneNow("MainMenu");
    DailyRewards::instance(engine)->clock = [] { return kMorning; };
    engine.runFrames(2);
    press(engine, "Consent/Window/Yes");
    press(engine, "RewardedPanel/Window/Watch");
    // The panel goes away with the press itself, before the video has reported its result.
    EXPECT_FALSE(shown("RewardedPanel"));
    engine.runFrames(2);
    EXPECT_EQ(game.store.getInt("TotalScore"), 300);
    expectNoErrors();
}

// Starts directly in the level selection, without the main menu and its consent prompt. The ad
// mediation is therefore initialised by hand, so that the unlock button has a video to show.
struct LevelScene : MenuScene {
    void openLevels() {
        engine.loadSceneNow("LevelSelection");
        AdServices::of(engine).mediation().initialize();
        engine.runFrame();
    }
};

TEST_F(LevelScene, ThePagesFlipOneLevelAtATimeAndWrapForward) {
    openLevels();
    EXPECT_TRUE(shown("LevelCanvas/Dots/Dot0/Fill"));
    EXPECT_FALSE(shown("LevelCanvas/Dots/Dot1/Fill"));
    press(engine, "LevelCanvas/NextButton");
    // Just past the half second of the flip, when the page number and the dots have changed but
    // the pages may still be sliding.
    engine.runSeconds(0.55);
    EXPECT_EQ(engine.findComponent<ScrollController>()->Current, 1);
    EXPECT_TRUE(shown("LevelCanvas/Dots/Dot1/Fill"));
    // Gives the slide time to finish: the page in front then rests at y = 0 and the one put away
    // at y = 900.
    engine.runSeconds(0.6);
    EXPECT_FLOAT_EQ(objectAt(engine, "LevelCanvas/Level2")->getComponent<UiRect>()->anchoredPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(objectAt(engine, "LevelCanvas/Level1")->getComponent<UiRect>()->anchoredPosition.y,
                    900.0f);
    // The scene has two levels, so going forward from page 1 leads back to page 0. The 1.1 seconds
    // below cover flip and slide together.
    press(engine, "LevelCanvas/NextButton");
    engine.runSeconds(1.1);
    EXPECT_EQ(engine.findComponent<ScrollController>()->Current, 0);
    EXPECT_TRUE(shown("LevelCanvas/Dots/Dot0/Fill"));
    EXPECT_FLOAT_EQ(objectAt(engine, "LevelCanvas/Level1")->getComponent<UiRect>()->anchoredPosition.y, 0.0f);
    expectNoErrors();
}

// The lock disappears without a reload, and the second load shows that it stays away because of
// the stored value.
TEST_F(LevelScene, UnlockingAllByVideoOpensEveryLevelAtOnce) {
    openLevels();
    ASSERT_TRUE(shown("LevelCanvas/Level2/Lock"));
    press(engine, "LevelCanvas/UnlockAllButton");
    engine.runFrames(2);
    EXPECT_EQ(game.store.getInt("Level2"), 1);
    EXPECT_TRUE(shown("LevelCanvas/UnlockedNote"));
    EXPECT_FALSE(shown("LevelCanvas/Level2/Lock"));
    press(engine, "LevelCanvas/UnlockedNote/Window/Ok");
    EXPECT_FALSE(shown("LevelCanvas/UnlockedNote"));
    engine.loadSceneNow("LevelSelection");
    engine.runFrame();
    EXPECT_FALSE(shown("LevelCanvas/Level2/Lock"));
    expectNoErrors();
}

TEST_F(LevelScene, TheMenuButtonAndEscapeLeadBackToTheMainMenu) {
    openLevels();
    press(engine, "LevelCanvas/MenuButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainMenu");

    openLevels();
    // The key is held for one frame so that the scene sees it go down. The scene change it asks
    // for has taken effect by the end of the second frame.
    engine.input().press("Escape");
    engine.runFrame();
    engine.input().release("Escape");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
}

// The glide is over within a second, and the comparison is exact, so the title must end on its
// target and not merely close to it.
TEST_F(LevelScene, TheTitleGlidesIntoPlace) {
    openLevels();
    engine.runSeconds(1.0);
    EXPECT_EQ(objectAt(engine, "LevelCanvas/Title")->getComponent<UiRect>()->anchoredPosition,
              glm::vec2(0.0f, 40.0f));
}

}  // namespace
}  // namespace vel::test
