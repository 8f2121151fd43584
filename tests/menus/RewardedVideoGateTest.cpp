// Bonuses that cost a rewarded video, and the menu screens that open and close.
#include <gtest/gtest.h>

#include "ads/Allads.h"
#include "menus/InAppC.h"
#include "menus/MenuScreen.h"
#include "menus/RewardedVideoGate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The bonus travels from the gate to its reward button, from the button's click listener to the
// shop, and from there to TotalScore in the store. The members after world are built from it, so
// world has to stay declared first.
struct Gate : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    InAppC* shop = nullptr;
    RewardedVideoGate* gate = nullptr;
    SimulatedAdMediation& ads = simulatedMediation(engine);

    void SetUp() override {
        ads.initialize();
        shop = engine.createObject("Shop")->addComponent<InAppC>();
        Object* watch = engine.createObject("Watch");
        gate = watch->addComponent<RewardedVideoGate>();
        auto* reward = engine.createObject("Reward", watch)->addComponent<Button>();
        // The gate knows only the button. Without this listener a finished video would leave the
        // score at 0.
        reward->onClick.push_back({&shop->object(), "WatchVideoNow", {}});
        gate->reward = reward;
        // Components get their start step in the first frame after they are added, so this frame
        // brings them to their running state before a test presses anything.
        engine.runFrame();
    }
    int score() { return world.store.getInt("TotalScore"); }
};

TEST_F(Gate, OnlyAVideoWatchedToTheEndGivesTheBonus) {
    struct Case {
        SimulatedViewer viewer;
        int score;
    };
    // The viewer who closes early has to come first. The score carries over between passes, so
    // after the 300 of a full viewing the check for 0 before the video ends would fail.
    for (Case c : {Case{SimulatedViewer::ClosesEarly, 0}, Case{SimulatedViewer::WatchesToEnd, 300}}) {
        ads.setViewer(c.viewer);
        gate->WatchVideo();
        EXPECT_TRUE(gate->watching());
        EXPECT_EQ(score(), 0);  // nothing before the video ends
        engine.runFrame();
        EXPECT_FALSE(gate->watching());
        EXPECT_EQ(score(), c.score);
    }
    // One request for each pass shows that a video closed early still frees the gate for the next.
    EXPECT_EQ(ads.requestsOf(AdRequestKind::RewardedVideo).size(), 2u);
}

TEST_F(Gate, PressesWhileAVideoShowsAskForNoSecondOne) {
    // With this viewer the ad stays pending through the frames below until finishPendingAd ends
    // it.
    ads.setViewer(SimulatedViewer::Player);
    gate->WatchVideo();
    gate->WatchVideo();
    engine.runFrames(3);
    EXPECT_EQ(ads.pendingAds().size(), 1u);
    ASSERT_TRUE(ads.finishPendingAd(true));
    // No frame runs between the end of the ad and this check, so the bonus has to be paid inside
    // the ad's closing callback.
    EXPECT_EQ(score(), 300);
    gate->WatchVideo();
    EXPECT_EQ(ads.pendingAds().size(), 1u);  // free again for the next one
}

TEST_F(Gate, TheBonusCountsEvenWhenItsScreenWasClosedDuringTheVideo) {
    ads.setViewer(SimulatedViewer::Player);
    gate->WatchVideo();
    // The reward button is a child of this object and becomes inactive with it, yet its click
    // still has to reach the shop.
    gate->object().setActive(false);
    ASSERT_TRUE(ads.finishPendingAd(true));
    EXPECT_EQ(score(), 300);
}

TEST_F(Gate, TheFacadesDebugLogHearsHowTheVideoEnded) {
    engine.createObject("Ads")->addComponent<Allads>();
    gate->WatchVideo();
    engine.runFrame();
    ASSERT_FALSE(ads.debugLog().empty());
    EXPECT_EQ(ads.debugLog().back(), "Closed rewarded from:  -> Completed True");
}

TEST_F(Gate, AVideoBeforeTheAdServiceStartedGivesNothing) {
    TestWorld fresh;
    // This world's ad service never gets the initialize call that SetUp makes for the fixture's
    // own. The listener is wired as in the fixture, so a score of 0 cannot come from a missing
    // connection.
    auto* bonus = fresh->createObject("Watch")->addComponent<RewardedVideoGate>();
    auto* shopThere = fresh->createObject("Shop")->addComponent<InAppC>();
    auto* reward = fresh->createObject("Reward")->addComponent<Button>();
    reward->onClick.push_back({&shopThere->object(), "WatchVideoNow", {}});
    bonus->reward = reward;
    bonus->WatchVideo();
    fresh->runFrames(2);
    EXPECT_EQ(fresh.store.getInt("TotalScore"), 0);
    // A request that cannot be served must not leave the gate busy, or later presses would be
    // ignored.
    EXPECT_FALSE(bonus->watching());
}

TEST(Screens, OpeningHidesWhatTheScreenCoversAndClosingBringsItBack) {
    TestWorld world;
    Object* menu = world->createObject("MenuCanvas");
    Object* shopObject = world->createObject("Shop");
    auto* shop = shopObject->addComponent<MenuScreen>();
    shop->hideWhileOpen.emplace_back(menu);
    // The screen starts closed, set directly and not through Close, so Open is the first call that
    // touches the menu.
    shopObject->setActive(false);
    shop->Open();
    EXPECT_TRUE(shopObject->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    shop->Close();
    EXPECT_FALSE(shopObject->activeSelf());
    EXPECT_TRUE(menu->activeSelf());
}

TEST(Screens, AScreenWithACanvasIsOpenedAndClosedThroughItsCanvas) {
    TestWorld world;
    Object* o = world->createObject("FreeCashWindow");
    auto* canvas = o->addComponent<Canvas>();
    auto* screen = o->addComponent<MenuScreen>();
    canvas->setEnabled(false);
    screen->Open();
    EXPECT_TRUE(canvas->enabled());
    screen->Close();
    EXPECT_FALSE(canvas->enabled());
    // Only the canvas is switched here. Without a canvas, Close makes the whole object inactive
    // instead.
    EXPECT_TRUE(o->activeSelf());
}

}  // namespace
}  // namespace vel::test
