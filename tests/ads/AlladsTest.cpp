/*
 * Tests the Allads facade against simulated ad services inside a small engine world. Most tests
 * press an operation by name, as a button would, and then read the requests the simulated
 * mediation or StartApp service recorded. The later groups cover StartApp's separate load and show
 * steps, the facade's life across scene loads, and a replacement mediation service. Frames are
 * advanced by hand, so a test can look at the state before and after deferred work such as loading
 * a scene or destroying an object.
 */
#include <gtest/gtest.h>

#include "ads/Allads.h"
#include "platform/Log.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The only scene here with a facade: leaving it shows whether the facade survives, and loading it
// again brings in a second copy.
constexpr const char* kMenuWithFacade = R"({"objects": [
    {"name": "AdsManager", "components": [{"type": "Allads"}]},
    {"name": "Menu"}
]})";

// Scenes are written before the first load because the world reads them by name. SetUp() also
// starts the mediation service, which leaves one initialisation request on record; a test that
// counts all requests has to clear it or allow for it.
struct Facade : ::testing::Test {
    void SetUp() override {
        world.writeScene("MainMenu", kMenuWithFacade);
        world.writeScene("LevelSelection", R"({"objects": [{"name": "Levels"}]})");
        world.writeScene("TestAdsScene 1", R"({"objects": [{"name": "AdTests"}]})");
        engine.loadSceneNow("MainMenu");
        ads.initialize();
    }
    // The world has to stay the first member: the references below are initialised in declaration
    // order and come from it.
    TestWorld world{"MainMenu", "LevelSelection", "TestAdsScene 1"};
    Engine& engine = *world;
    SimulatedAdMediation& ads = simulatedMediation(engine);
    SimulatedStartApp& startApp = simulatedStartApp(engine);
    Object* facadeObject() { return engine.find("AdsManager"); }
    // As an on-screen button does: the operation by name on the facade's object.
    void press(const std::string& operation) { facadeObject()->sendMessage(operation, {}, true); }
};

// Runs one table row per placement. Rows with kMediatedNetwork are placements that name no network
// of their own, while the others must carry the listed number.
TEST_F(Facade, EachPlacementAsksForItsKindOfAdFromItsNetwork) {
    ads.setInterstitialCap(0.0);  // each placement on its own, not the publisher's cap
    struct Case {
        const char* operation;
        AdRequestKind kind;
        int network;
    };
    const Case cases[] = {
        {"AdmobInt", AdRequestKind::Interstitial, 0},
        {"FbIntAd", AdRequestKind::Interstitial, 7},
        {"Orvaneads", AdRequestKind::Interstitial, 4},
        {"ChartBoostIntAd", AdRequestKind::Interstitial, 3},
        {"ApplovinAd", AdRequestKind::Interstitial, 6},
        {"AdmobBannershow", AdRequestKind::ShowBanner, kMediatedNetwork},
        {"AdmobBannerHide", AdRequestKind::HideBanner, kMediatedNetwork},
        {"ShowRewardedVideo", AdRequestKind::RewardedVideo, kMediatedNetwork},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Clearing the record first makes the count of exactly one apply to this press alone.
        ads.clearRequests();
        // Each press gets a frame of its own, so the frame number in the request shows that it was
        // made at once and not left over from an earlier row.
        engine.runFrame();
        press(c.operation);
        ASSERT_EQ(ads.requests().size(), 1u);
        const AdRequest& r = ads.requests()[0];
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.network, c.network);
        EXPECT_EQ(r.frame, engine.time().frameCount);
        EXPECT_TRUE(r.served);
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

// Show and hide are tested as a pair, so the second check starts from a banner known to be
// visible.
TEST_F(Facade, TheBannerGoesToTheTopAsASmartBanner) {
    press("AdmobBannershow");
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::Top);
    EXPECT_EQ(ads.bannerType(), BannerType::Smart);
    press("AdmobBannerHide");
    EXPECT_FALSE(ads.bannerVisible());
}

// Debug mode is on so that a closing handler, if one were attached, would leave a line; two frames
// give the ad time to close.
TEST_F(Facade, NamedInterstitialsCarryNoClosingHandler) {
    ads.setDebug(true);
    LogCapture log;
    press("AdmobInt");
    engine.runFrames(2);
    EXPECT_FALSE(log.contains("Interstitial closed from"));
    EXPECT_TRUE(ads.debugLog().empty());
}

TEST_F(Facade, ARewardedVideoWritesHowItEndedAndGrantsNothing) {
    struct Case {
        SimulatedViewer viewer;
        const char* line;
    };
    const Case cases[] = {
        {SimulatedViewer::WatchesToEnd, "Closed rewarded from:  -> Completed True"},
        {SimulatedViewer::ClosesEarly, "Closed rewarded from:  -> Completed False"},
    };
    // Both endings run on the same facade, so the debug log grows by one line per pass: back() is
    // the line of the current pass, and the total after the loop is 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ads.setViewer(c.viewer);
        press("ShowRewardedVideo");
        engine.runFrame();
        ASSERT_FALSE(ads.debugLog().empty());
        EXPECT_EQ(ads.debugLog().back(), c.line);
    }
    EXPECT_EQ(ads.debugLog().size(), 2u);
    // The score key must not even exist, which also rules out a reward of zero being written.
    EXPECT_FALSE(world.store.hasKey("TotalScore"));
}

TEST_F(Facade, TheRewardedLineIsWrittenWhateverTheDebugSwitch) {
    ads.setDebug(false);
    // With the Player viewer the video stays pending until finishPendingAd() is called, so the
    // test decides when and how it ends.
    ads.setViewer(SimulatedViewer::Player);
    press("ShowRewardedVideo");
    ASSERT_EQ(ads.pendingAds().size(), 1u);
    ads.finishPendingAd(false);
    ASSERT_EQ(ads.debugLog().size(), 1u);
    EXPECT_EQ(ads.debugLog()[0], "Closed rewarded from:  -> Completed False");
}

TEST_F(Facade, AVideoClosingAfterTheFacadeIsGoneIsIgnored) {
    ads.setViewer(SimulatedViewer::Player);
    press("ShowRewardedVideo");
    // The facade is destroyed at once while its video is still open, so the closing callback
    // arrives with no facade behind it.
    engine.destroyImmediate(facadeObject());
    // True means the service did have a pending ad to finish, so the empty log below is not just
    // the result of nothing having happened.
    EXPECT_TRUE(ads.finishPendingAd(true));
    EXPECT_TRUE(ads.debugLog().empty());
}

TEST_F(Facade, InterstitialClosedWritesOnlyWhenTheServiceIsInDebugMode) {
    LogCapture log;
    // Debug mode has not been switched on yet, so the first message must leave both logs empty.
    // The same message is sent again below with only the switch changed.
    facadeObject()->sendMessage("InterstitialClosed", std::string("AdMob"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(ads.debugLog().empty());

    ads.setDebug(true);
    facadeObject()->sendMessage("InterstitialClosed", std::string("AdMob"));
    const std::string line = "Interstitial closed from: AdMob -> Resume Game ";
    EXPECT_TRUE(log.contains(line, LogLevel::Info));
    ASSERT_EQ(ads.debugLog().size(), 1u);
    EXPECT_EQ(ads.debugLog()[0], line);
}

// ---- StartApp ----

TEST_F(Facade, TheStartAppInterstitialLoadsFullScreenAndShowsOnceLoaded) {
    // The press only requests the load. The show follows in the next frame, once the simulated
    // load has succeeded, so the test checks for no show before running it.
    press("ShowStartAPpInterstatial");
    auto loads = startApp.requestsOf(AdRequestKind::StartAppLoad);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].placement, "FullScreen");
    EXPECT_TRUE(startApp.requestsOf(AdRequestKind::StartAppShow).empty());
    engine.runFrame();
    auto shows = startApp.requestsOf(AdRequestKind::StartAppShow);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(shows[0].served);
    EXPECT_EQ(startApp.heldByService(), 0u) << "nothing keeps a shown ad";
    EXPECT_TRUE(ads.requests().size() == 1u)
        << "only the initialisation; StartApp is not the mediation service";
}

TEST_F(Facade, TwoStartAppCallsMakeTwoInterstitialsEachShownWhenItHasLoaded) {
    // Held loads wait for finishLoad(), which lets the test complete them in reverse order.
    startApp.setLoadOutcome(SimulatedLoad::Held);
    press("ShowStartAPpInterstatial");
    press("ShowStartAPpInterstatial");
    EXPECT_EQ(startApp.createdCount(), 2);
    ASSERT_EQ(startApp.heldLoads(), (std::vector<int>{1, 2}));
    // Finishing ad 2 first must show ad 2, and finishing ad 1 later must show ad 1. A facade that
    // kept only its latest interstitial would show the wrong one for the second load.
    startApp.finishLoad(2, true);
    auto shows = startApp.requestsOf(AdRequestKind::StartAppShow);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].adId, 2);
    startApp.finishLoad(1, true);
    shows = startApp.requestsOf(AdRequestKind::StartAppShow);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1].adId, 1);
}

TEST_F(Facade, AFailedStartAppLoadLogsOneErrorLineAndIsNotRetried) {
    // The failure text carries an app id on purpose, so the test can check that the id is replaced
    // before the line is logged.
    startApp.setLoadOutcome(SimulatedLoad::FailsNextPoll, "No fill for app 207845211");
    LogCapture log;
    press("ShowStartAPpInterstatial");
    // Five frames are more than the single failure needs, leaving room for a retry to show up in
    // the load count.
    engine.runFrames(5);
    EXPECT_EQ(log.count("Error "), 1);
    EXPECT_TRUE(log.contains("Error No fill for app [redacted]", LogLevel::Error));
    EXPECT_FALSE(log.contains("207845211")) << "the app id stays out of the log";
    EXPECT_EQ(startApp.requestsOf(AdRequestKind::StartAppLoad).size(), 1u);
    EXPECT_TRUE(startApp.requestsOf(AdRequestKind::StartAppShow).empty());
}

TEST_F(Facade, LoadInterstitialAttachesHandlersWithoutStartingTheLoad) {
    auto ad = Allads::instance->LoadInterstitial();
    ASSERT_NE(ad, nullptr);
    // Frames pass with no request recorded, which shows that creating the ad does not load it.
    engine.runFrames(2);
    EXPECT_TRUE(startApp.requests().empty());
    // The test never calls show itself; the show counted below comes from the handler that
    // LoadInterstitial() attached.
    ad->load(StartAppAdType::FullScreen);
    engine.runFrame();
    EXPECT_EQ(startApp.requestsOf(AdRequestKind::StartAppShow).size(), 1u);
}

// ---- one facade for the whole run ----

TEST_F(Facade, TheFacadeRegistersItselfAndSurvivesSceneLoads) {
    // The object's address is kept so the checks after the load can tell the same facade from a
    // new one of the same name.
    Object* first = facadeObject();
    ASSERT_TRUE(Allads::instance);
    EXPECT_EQ(&Allads::instance->object(), first);
    EXPECT_TRUE(first->kept());
    engine.loadScene("LevelSelection");
    // loadScene() only asks for the change; the frame carries it out.
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    EXPECT_EQ(engine.find("AdsManager"), first);
    EXPECT_EQ(&Allads::instance->object(), first);
}

TEST_F(Facade, ReloadingTheSceneWithAFacadeLeavesTheFirstOneAlone) {
    Handle<Allads> first = Allads::instance;
    engine.loadScene("LevelSelection");
    engine.runFrame();
    engine.loadScene("MainMenu");  // holds a second facade object
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    // The second component is already gone here, though its object may last until the end of the
    // next frame.
    EXPECT_EQ(engine.findComponents<Allads>().size(), 1u);
    EXPECT_EQ(Allads::instance, first);
    engine.runFrame();  // the copy's end-of-frame destruction
    int objectsNamedAdsManager = 0;
    // Counts every root by name, since find() returns a single object and would not reveal a
    // leftover copy. Each comparison adds 0 or 1.
    for (Object* root : engine.rootObjects()) objectsNamedAdsManager += root->name() == "AdsManager";
    EXPECT_EQ(objectsNamedAdsManager, 1);
    press("AdmobInt");
    EXPECT_EQ(ads.requestsOf(AdRequestKind::Interstitial).size(), 1u) << "one facade, one request";
}

TEST_F(Facade, AGoneFacadeReadsAsEmptyAndTheNextOneTakesOver) {
    // destroy() is deferred, so a frame has to pass before the handle reads as empty.
    engine.destroy(facadeObject());
    engine.runFrame();
    EXPECT_FALSE(Allads::instance) << "callers see no facade and skip their request";
    engine.loadScene("MainMenu");
    engine.runFrame();
    ASSERT_TRUE(Allads::instance);
    EXPECT_EQ(&Allads::instance->object(), facadeObject());
}

TEST_F(Facade, RestartLoadsTheAdTestSceneAfterTheFrame) {
    press("restart");
    // The scene name is still the old one right after the press, so code running later in the same
    // frame still sees the current scene.
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "TestAdsScene 1");
}

// A service of another make, as a real SDK bridge would be.
struct CountingMediation : AdMediationService {
    std::vector<int>& networks;
    // Records into a vector owned by the test, because the service itself is handed over to
    // AdServices and the test keeps no pointer to it.
    explicit CountingMediation(std::vector<int>& n) : networks(n) {}
    void initialize() override {}
    bool isInitialized() const override { return true; }
    void setUserConsent(bool) override {}
    bool userConsentWasSet() const override { return true; }
    void showBanner(BannerPosition, BannerType) override {}
    void hideBanner() override {}
    void showInterstitial(AdNetwork n, InterstitialClosedHandler) override {
        networks.push_back(static_cast<int>(n));
    }
    void showRewardedVideo(RewardedClosedHandler) override {}
    void showRewardedVideo(AdNetwork, RewardedClosedHandler) override {}
    bool debug() const override { return false; }
    void screenWrite(const std::string&) override {}
};

TEST_F(Facade, AnotherServiceCanStandInWithoutTheFacadeKnowing) {
    std::vector<int> networks;
    // The fixture's ads still refers to the simulated service, so the outcome is read from
    // networks instead.
    AdServices::of(engine).setMediation(std::make_unique<CountingMediation>(networks));
    press("FbIntAd");
    press("Orvaneads");
    // The numbers and their order match the two presses, the same 7 and 4 as in the placement
    // table.
    EXPECT_EQ(networks, (std::vector<int>{7, 4}));
}

}  // namespace
}  // namespace vel::test
