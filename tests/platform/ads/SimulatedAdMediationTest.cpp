/*
 * Tests the simulated ad mediation that stands in for a real one in test worlds: the stored
 * consent answer, the record of requests, and how full-screen ads end. Requests are written down
 * whether or not they are served. Rewarded handlers wait for a frame's poll, or for
 * finishPendingAd() when the viewer is a player who must close the ad. The fixture's service
 * belongs to the engine and is polled by its frames; tests that need their own store build a
 * separate service on it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/Log.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The order of the members matters: they are initialised from top to bottom, and engine refers
// into world and ads into the engine's services.
struct SimulatedMediation : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    SimulatedAdMediation& ads = simulatedMediation(engine);

    // Collects what rewarded handlers hear.
    std::vector<bool> heard;
    // The handler writes into this fixture through its pointer, so several requests can share one
    // list and the order of the answers shows in it.
    AdMediationService::RewardedClosedHandler listen() {
        return [this](bool completed) { heard.push_back(completed); };
    }
};

// ---- consent ----

TEST_F(SimulatedMediation, ConsentAnswersAreStoredUnderUserConsentAsOneOrZero) {
    EXPECT_FALSE(ads.userConsentWasSet());
    ads.setUserConsent(true);
    EXPECT_TRUE(ads.userConsentWasSet());
    EXPECT_EQ(world.store.getInt("UserConsent"), 1);
    ads.setUserConsent(false);
    EXPECT_EQ(world.store.getInt("UserConsent"), 0);
    EXPECT_EQ(ads.storedConsent(), std::optional<bool>(false));
}

TEST_F(SimulatedMediation, TheConsentAnswerSurvivesAReopenedStoreFile) {
    TempDir dir;
    {
        // The inner scope closes the first store before the file is opened again, so the answer
        // can only come from the file. The answer is false because a stored "no" must not be
        // confused with no answer at all.
        ProgressStore store(dir.file("progress.db"));
        SimulatedAdMediation first(store, engine.time());
        first.setUserConsent(false);
    }
    ProgressStore reopened(dir.file("progress.db"));
    SimulatedAdMediation second(reopened, engine.time());
    EXPECT_TRUE(second.userConsentWasSet());
    EXPECT_EQ(second.storedConsent(), std::optional<bool>(false));
}

TEST_F(SimulatedMediation, AStoredValueThatIsNoAnswerCountsAsUnansweredAndIsReportedOnce) {
    struct Case {
        const char* what;
        void (*store)(ProgressStore&);
    };
    // Each entry puts a value under the consent key that is of the wrong type or is neither 0 nor
    // 1. Even the float 1.0 does not count as a yes.
    const Case cases[] = {
        {"a string", [](ProgressStore& s) { s.setString("UserConsent", "yes"); }},
        {"a float", [](ProgressStore& s) { s.setFloat("UserConsent", 1.0f); }},
        {"another number", [](ProgressStore& s) { s.setInt("UserConsent", 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store and service for each case, since the report is made once and an answer
        // from the case before would hide the bad value.
        ProgressStore store;
        c.store(store);
        SimulatedAdMediation service(store, engine.time());
        LogCapture log;
        // Asked twice on purpose: both calls must say "unanswered", but the log may hold the
        // report only once.
        EXPECT_FALSE(service.userConsentWasSet());
        EXPECT_FALSE(service.userConsentWasSet());
        EXPECT_EQ(log.count("\"UserConsent\" is not a consent answer"), 1);
        service.setUserConsent(true);  // a real answer replaces it
        EXPECT_EQ(service.storedConsent(), std::optional<bool>(true));
    }
}

TEST_F(SimulatedMediation, InitializeStartsWithTheStoredAnswerOrWithoutConsent) {
    const std::optional<bool> stored[] = {std::nullopt, true, false};
    for (auto answer : stored) {
        ProgressStore store;
        SimulatedAdMediation service(store, engine.time());
        if (answer) service.setUserConsent(*answer);
        service.initialize();
        EXPECT_TRUE(service.isInitialized());
        // No answer is treated like a refusal: nullopt and false both start the service with
        // false, and only a stored true starts it with true.
        EXPECT_EQ(service.initializedConsent(), std::optional<bool>(answer.value_or(false)));
        EXPECT_EQ(service.requests().back().kind, AdRequestKind::Initialize);
    }
}

// ---- requests ----

TEST_F(SimulatedMediation, RequestsRecordKindNetworkAndTheFrameTheyWereMadeIn) {
    ads.initialize();
    engine.runFrames(3);
    ads.showInterstitial(AdNetwork::Chartboost);
    ads.showBanner(BannerPosition::Bottom, BannerType::Standard);
    ads.hideBanner();
    ads.showRewardedVideo(AdNetwork::AppLovin, listen());

    const auto& r = ads.requests();
    // The initialize() call is request 0, so the four requests made after it are at 1 to 4. Three
    // frames ran in between, which is why the interstitial carries frame 3.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1].kind, AdRequestKind::Interstitial);
    EXPECT_EQ(r[1].network, 3);
    EXPECT_EQ(r[1].frame, 3);
    EXPECT_DOUBLE_EQ(r[1].time, engine.time().time);
    EXPECT_EQ(r[2].kind, AdRequestKind::ShowBanner);
    EXPECT_EQ(r[2].bannerPosition, BannerPosition::Bottom);
    EXPECT_EQ(r[3].kind, AdRequestKind::HideBanner);
    EXPECT_EQ(r[4].kind, AdRequestKind::RewardedVideo);
    EXPECT_EQ(r[4].network, 6);
    for (const AdRequest& each : r) EXPECT_TRUE(each.served) << each.describe();
    EXPECT_EQ(ads.requestsOf(AdRequestKind::Interstitial).size(), 1u);
}

TEST_F(SimulatedMediation, TheBannerShowsWhereAskedAndHides) {
    ads.initialize();
    ads.showBanner(BannerPosition::Top, BannerType::Smart);
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::Top);
    EXPECT_EQ(ads.bannerType(), BannerType::Smart);
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerVisible());
}

TEST_F(SimulatedMediation, BeforeInitializeRequestsAreRecordedButNothingIsServed) {
    ads.setViewer(SimulatedViewer::Player);
    ads.showBanner(BannerPosition::Top, BannerType::Smart);
    // This handler must stay silent, since an interstitial that was never shown cannot be closed.
    // The rewarded request below differs: its handler is still answered.
    ads.showInterstitial(AdNetwork::Admob, [](const std::string&) { ADD_FAILURE() << "nothing was shown"; });
    ads.showRewardedVideo(listen());
    for (const AdRequest& r : ads.requests()) EXPECT_FALSE(r.served) << r.describe();
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_TRUE(ads.pendingAds().empty());
    engine.runFrame();
    // The answer false comes with the next frame although the request was not served, so a caller
    // waiting for the reward is not left waiting.
    EXPECT_EQ(heard, std::vector<bool>{false});  // nothing to watch
}

// ---- full-screen ads ----

TEST_F(SimulatedMediation, RewardedVideosEndAsTheViewerDecides) {
    struct Case {
        const char* what;
        SimulatedViewer viewer;
        std::optional<bool> playerWatchesToEnd;  // set for the player: the overlay's choice
        bool completed;
    };
    const Case cases[] = {
        {"player watches to the end", SimulatedViewer::Player, true, true},
        {"player closes early", SimulatedViewer::Player, false, false},
        {"scripted to the end", SimulatedViewer::WatchesToEnd, std::nullopt, true},
        {"scripted early close", SimulatedViewer::ClosesEarly, std::nullopt, false},
    };
    ads.initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        // A scripted viewer ends the video within the next frame. The player leaves it pending
        // until finishPendingAd() passes on the choice, so only those cases take the branch below.
        ads.setViewer(c.viewer);
        ads.showRewardedVideo(listen());
        EXPECT_TRUE(heard.empty()) << "the handler never runs inside the request";
        engine.runFrame();
        if (c.playerWatchesToEnd) {
            EXPECT_TRUE(heard.empty()) << "the player has not closed it yet";
            ASSERT_EQ(ads.pendingAds().size(), 1u);
            EXPECT_EQ(ads.pendingAds()[0].label, "Rewarded video (mediation), simulated");
            EXPECT_TRUE(ads.finishPendingAd(*c.playerWatchesToEnd));
        }
        EXPECT_EQ(heard, std::vector<bool>{c.completed});
        EXPECT_TRUE(ads.pendingAds().empty());
    }
}

TEST_F(SimulatedMediation, AnInterstitialsClosingHandlerHearsItsNetworksName) {
    ads.initialize();
    // With the cap at zero the second interstitial is served too, although it is asked for in the
    // same frame as the first.
    ads.setInterstitialCap(0.0);
    ads.setViewer(SimulatedViewer::Player);
    std::vector<std::string> closed;
    ads.showInterstitial(AdNetwork::Facebook, [&](const std::string& n) { closed.push_back(n); });
    ads.showInterstitial(AdNetwork::Admob);
    ASSERT_EQ(ads.pendingAds().size(), 2u);
    EXPECT_EQ(ads.pendingAds()[0].network, 7);
    EXPECT_EQ(ads.pendingAds()[0].label, "Interstitial (Facebook), simulated");
    // Pending ads are finished oldest first, and the closing handler runs inside this call without
    // a frame in between. The second ad has no handler, so closed keeps its one entry.
    EXPECT_TRUE(ads.finishPendingAd(true));
    EXPECT_EQ(closed, std::vector<std::string>{"Facebook"});
    EXPECT_TRUE(ads.finishPendingAd(false));
    EXPECT_FALSE(ads.finishPendingAd(true)) << "nothing left on screen";
}

TEST_F(SimulatedMediation, AnAdAskedForFromAClosingHandlerIsShownNextAndNotLost) {
    ads.initialize();
    // The inner request is made while the first video's handler is running, inside the poll. It
    // must join the next poll: frame 1 ends the first video and frame 2 the second. No viewer is
    // set here, and the default one watches to the end, hence the true.
    ads.showRewardedVideo([this](bool) { ads.showRewardedVideo(listen()); });
    engine.runFrame();
    EXPECT_TRUE(heard.empty()) << "the second video waits for the next poll";
    engine.runFrame();
    EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(SimulatedMediation, TheOnScreenDebugLogKeepsTheNewestLines) {
    for (size_t i = 0; i < SimulatedAdMediation::kDebugLogLines + 5; ++i)
        ads.screenWrite("line " + std::to_string(i));
    ASSERT_EQ(ads.debugLog().size(), SimulatedAdMediation::kDebugLogLines);
    EXPECT_EQ(ads.debugLog().front(), "line 5");
    EXPECT_FALSE(ads.debug());
    ads.setDebug(true);
    EXPECT_TRUE(ads.debug());
}

}  // namespace
}  // namespace vel::test
