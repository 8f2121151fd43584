// The placeholder the windowed game shows for the simulated ad services, driven without a window.
#include <gtest/gtest.h>

#include "platform/sdl/AdPlaceholder.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

using ui::AdPlaceholder;

// The members are built in the order they stand: the world first, then the simulated mediation
// taken from its engine, then the placeholder. Results land in rewarded and closed, so an empty
// list means that no callback has come yet.
struct Placeholder : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    SimulatedAdMediation& mediation = simulatedMediation(engine);
    AdPlaceholder ads{engine};
    std::vector<bool> rewarded;
    std::vector<std::string> closed;
    void SetUp() override {
        ASSERT_TRUE(ads.attach());
        mediation.initialize();
    }
    void watchRewarded() {
        mediation.showRewardedVideo([this](bool completed) { rewarded.push_back(completed); });
    }
    // A frame of the window at real time `now`: closes due, the game's step, the picture.
    void frameAt(double now) {
        // A close asked for in one frame is carried out here, in the next, before the engine
        // steps. The screen is brought up to date last, so that it reflects what the step did.
        ads.apply(now);
        engine.runFrame();
        ads.update(now);
    }
};

TEST_F(Placeholder, ARewardedVideoClosedEarlyReportsNotCompleted) {
    watchRewarded();
    frameAt(10.0);
    ASSERT_TRUE(ads.fullScreen());
    EXPECT_EQ(ads.fullScreen()->kind, AdPlaceholder::Kind::RewardedVideo);
    EXPECT_EQ(ads.fullScreen()->title, "Ad placeholder: rewarded video (mediation)");
    frameAt(12.0);
    // The countdown starts at the frame that first showed the video: 12 - 10 = 2 seconds are used
    // up, too few to count as watched.
    EXPECT_NEAR(ads.fullScreen()->secondsLeft, AdPlaceholder::kRewardedSeconds - 2.0, 1e-9);
    EXPECT_FALSE(ads.fullScreen()->watched);
    ads.requestClose();
    EXPECT_TRUE(rewarded.empty());  // the close waits for the next frame's start
    frameAt(12.5);
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_FALSE(ads.fullScreen());
    EXPECT_TRUE(mediation.pendingAds().empty());
}

TEST_F(Placeholder, ARewardedVideoWatchedToTheEndReportsCompletedWhenClosedOrByItself) {
    watchRewarded();
    frameAt(0.0);
    // Reaching the end does not close the video: it stays up for the linger time, and the callback
    // comes with the close.
    frameAt(AdPlaceholder::kRewardedSeconds + 0.1);
    ASSERT_TRUE(ads.fullScreen());
    EXPECT_TRUE(ads.fullScreen()->watched);
    EXPECT_TRUE(rewarded.empty());  // the player may still look at it
    ads.requestClose();
    frameAt(AdPlaceholder::kRewardedSeconds + 0.2);
    EXPECT_EQ(rewarded, std::vector<bool>{true});

    watchRewarded();
    frameAt(100.0);
    // Nobody asks for a close this time. Length plus linger have run out, so the video closes by
    // itself and still reports completed.
    frameAt(100.0 + AdPlaceholder::kRewardedSeconds + AdPlaceholder::kRewardLingerSeconds + 0.1);
    frameAt(100.0 + AdPlaceholder::kRewardedSeconds + AdPlaceholder::kRewardLingerSeconds + 0.2);
    EXPECT_EQ(rewarded, (std::vector<bool>{true, true}));
}

TEST_F(Placeholder, InterstitialsShowOneAtATimeAndCloseAtOnceOrByThemselves) {
    // With the cap at 0 the second request is accepted straight after the first and waits behind
    // it.
    mediation.setInterstitialCap(0.0);
    mediation.showInterstitial(AdNetwork::Admob, [this](const std::string& n) { closed.push_back(n); });
    mediation.showInterstitial(AdNetwork::Facebook, [this](const std::string& n) { closed.push_back(n); });
    frameAt(1.0);
    ASSERT_TRUE(ads.fullScreen());
    EXPECT_EQ(ads.fullScreen()->title, "Ad placeholder: interstitial (AdMob)");
    ads.requestClose();
    frameAt(1.5);
    EXPECT_EQ(closed, std::vector<std::string>{"AdMob"});
    ASSERT_TRUE(ads.fullScreen());
    EXPECT_EQ(ads.fullScreen()->title, "Ad placeholder: interstitial (Facebook)");
    // The second ad's time runs from 1.5, when the first one left the screen, not from its
    // request: it is still up 0.1 s before its length and gone 0.1 s after.
    frameAt(1.5 + AdPlaceholder::kInterstitialSeconds - 0.1);
    EXPECT_EQ(closed.size(), 1u);
    frameAt(1.5 + AdPlaceholder::kInterstitialSeconds + 0.1);
    EXPECT_EQ(closed, (std::vector<std::string>{"AdMob", "Facebook"}));
    EXPECT_FALSE(ads.fullScreen());
}

TEST_F(Placeholder, AStartAppInterstitialIsShownOnceItHasLoadedAndShown) {
    auto ad = AdServices::of(engine).startApp().createInterstitial();
    // The handler holds ad by reference and runs inside a later frame, so ad has to stay in scope
    // until then.
    ad->setLoadedHandler([&ad] { ad->show(); });
    ad->load(StartAppAdType::FullScreen);
    frameAt(0.0);  // the SDK's poll loads it and the handler shows it
    frameAt(0.1);
    ASSERT_TRUE(ads.fullScreen());
    EXPECT_EQ(ads.fullScreen()->kind, AdPlaceholder::Kind::StartApp);
    ads.requestClose();
    frameAt(0.2);
    EXPECT_FALSE(ads.fullScreen());
}

TEST_F(Placeholder, TheBannerIsALabelledStripWhileItIsUp) {
    EXPECT_FALSE(ads.banner());
    mediation.showBanner(BannerPosition::Top, BannerType::Smart);
    ASSERT_TRUE(ads.banner());
    EXPECT_EQ(ads.banner()->label, "Ad placeholder: smart banner (AdMob, top)");
    EXPECT_EQ(ads.banner()->position, BannerPosition::Top);
    mediation.hideBanner();
    EXPECT_FALSE(ads.banner());
}

TEST_F(Placeholder, AnAdClosedBySomeoneElseLeavesTheScreenAndTheDebugLogShowsOnlyInDebug) {
    watchRewarded();
    frameAt(0.0);
    ASSERT_TRUE(ads.fullScreen());
    mediation.finishPendingAd(true);
    frameAt(0.1);
    EXPECT_FALSE(ads.fullScreen());
    mediation.screenWrite("Closed rewarded from:  -> Completed True");
    EXPECT_TRUE(ads.debugLines(6).empty());
    // The line was written while debug was off, yet it appears now: lines are kept, and the
    // setting governs whether they are shown.
    mediation.setDebug(true);
    EXPECT_EQ(ads.debugLines(6), std::vector<std::string>{"Closed rewarded from:  -> Completed True"});
}

}  // namespace
}  // namespace vel::test
