/*
 * Tests the simulated StartApp SDK, where an interstitial is created, loaded and then shown by its
 * own loaded handler. The SDK keeps the ad alive while it loads and lets go of it once the load
 * has ended, so the tests watch it through a weak pointer. A load ends in the next frame's poll,
 * or, when held, at the moment the test calls finishLoad().
 */
#include <gtest/gtest.h>

#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct SimulatedStartAppSdk : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    SimulatedStartApp& sdk = simulatedStartApp(engine);
    std::vector<std::string> events;

    // An interstitial whose handlers write down what happened; shown when loaded, like the game's.
    std::weak_ptr<StartAppInterstitial> loadOne(StartAppAdType type = StartAppAdType::FullScreen) {
        auto ad = sdk.createInterstitial();
        // The handler is kept by the ad itself, so a shared pointer captured in it would keep the
        // ad alive for good. The weak one also lets a test see when the ad is let go.
        std::weak_ptr<StartAppInterstitial> weak = ad;
        ad->setLoadedHandler([this, weak] {
            events.push_back("loaded");
            if (auto a = weak.lock()) a->show();
        });
        ad->setLoadFailedHandler([this](const std::string& m) { events.push_back("failed: " + m); });
        ad->load(type);
        return weak;
    }
};

TEST_F(SimulatedStartAppSdk, ALoadedInterstitialIsShownAndThenLetGo) {
    auto ad = loadOne();
    EXPECT_FALSE(ad.expired()) << "the SDK holds it while it loads";
    EXPECT_TRUE(events.empty()) << "handlers never run inside load()";
    engine.runFrame();
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad.expired()) << "shown, so nobody holds it any more";
    ASSERT_EQ(sdk.requests().size(), 2u);
    EXPECT_EQ(sdk.requests()[0].kind, AdRequestKind::StartAppLoad);
    EXPECT_EQ(sdk.requests()[0].placement, "FullScreen");
    // The load is asked for before the first frame and the handler shows the ad during that frame,
    // hence frame 0 here and frame 1 for the show.
    EXPECT_EQ(sdk.requests()[0].frame, 0);
    EXPECT_EQ(sdk.requests()[1].kind, AdRequestKind::StartAppShow);
    EXPECT_TRUE(sdk.requests()[1].served);
    EXPECT_EQ(sdk.requests()[1].frame, 1);
}

TEST_F(SimulatedStartAppSdk, AFailedLoadReportsTheMessageAndIsLetGo) {
    sdk.setLoadOutcome(SimulatedLoad::FailsNextPoll, "No fill");
    auto ad = loadOne();
    // Frames beyond the one that fails the load make sure the failure is reported just once.
    engine.runFrames(3);
    EXPECT_EQ(events, std::vector<std::string>{"failed: No fill"});
    EXPECT_TRUE(ad.expired());
    EXPECT_TRUE(sdk.requestsOf(AdRequestKind::StartAppShow).empty());
}

TEST_F(SimulatedStartAppSdk, HeldLoadsFinishInTheOrderTheTestChooses) {
    sdk.setLoadOutcome(SimulatedLoad::Held);
    loadOne();
    loadOne();
    engine.runFrames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sdk.heldLoads(), (std::vector<int>{1, 2}));
    // Loads are numbered from 1 in the order they were asked for. Finishing 2 before 1 puts
    // "loaded" ahead of the failure, and only ad 2 is ever shown.
    EXPECT_TRUE(sdk.finishLoad(2, true));
    EXPECT_TRUE(sdk.finishLoad(1, false));
    EXPECT_FALSE(sdk.finishLoad(1, true)) << "already finished";
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "failed: No fill"}));
    auto shown = sdk.requestsOf(AdRequestKind::StartAppShow);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].adId, 2);
    EXPECT_EQ(sdk.heldByService(), 0u);
}

TEST_F(SimulatedStartAppSdk, ShowingBeforeTheAdLoadedIsRecordedAsNotServed) {
    sdk.setLoadOutcome(SimulatedLoad::Held);
    auto ad = sdk.createInterstitial();
    // Shown once before load() was called and once while the load is still held; both are recorded
    // as not served.
    ad->show();
    ad->load(StartAppAdType::Video);
    ad->show();
    auto shown = sdk.requestsOf(AdRequestKind::StartAppShow);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[0].served);
    EXPECT_FALSE(shown[1].served);
    EXPECT_EQ(sdk.requestsOf(AdRequestKind::StartAppLoad)[0].placement, "Video");
}

TEST_F(SimulatedStartAppSdk, AnInterstitialOutlivingItsSdkDoesNothing) {
    auto ad = sdk.createInterstitial();
    // This replaces the SDK that made the ad, so the fixture's sdk reference must not be used from
    // here on. The last check therefore asks the engine for its service again.
    AdServices::of(engine).setStartApp(std::make_unique<SimulatedStartApp>(engine.time()));
    ad->load(StartAppAdType::FullScreen);
    ad->show();
    engine.runFrame();
    EXPECT_TRUE(simulatedStartApp(engine).requests().empty());
}

}  // namespace
}  // namespace vel::test
