#pragma once
// The ad-mediation service of this build: there is no ad network behind it and it makes no network
// traffic. It writes down every request, keeps the consent answer in the progress store, and holds
// full-screen ads "on screen" until someone closes them: the windowed game's placeholder overlay,
// a test, or the scripted viewer.
//  - Requests made before initialize() are recorded as not served and show nothing; a rewarded
//    video asked for then reports "not completed" at the next poll.
//  - Game code must not use this class; it talks to AdMediationService.
#include <deque>
#include <optional>
#include <vector>

#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdRequest.h"

namespace vel {

class ProgressStore;
struct Time;

// Who watches the simulated full-screen ads.
enum class SimulatedViewer {
    Player,        // ads wait in pendingAds() until finishPendingAd() (the overlay's two buttons)
    WatchesToEnd,  // every ad closes at the next poll; rewarded videos report completed
    ClosesEarly,   // every ad closes at the next poll; rewarded videos report not completed
};

// A full-screen ad that is showing and waits to be closed.
struct PendingAd {
    AdRequestKind kind;  // Interstitial or RewardedVideo
    int network;
    size_t request;     // its index in requests()
    std::string label;  // what the placeholder overlay shows ("Rewarded video (AdMob), simulated")
};

class SimulatedAdMediation : public AdMediationService {
  public:
    static constexpr const char* kConsentKey = "UserConsent";
    static constexpr size_t kDebugLogLines = 50;  // the on-screen log keeps the newest lines
    // Interstitials are capped as publishers set them on real services: at most one served per
    // this many seconds of real time. Later requests are recorded as not served.
    static constexpr double kInterstitialCapSeconds = 60.0;
    void setInterstitialCap(double seconds) { interstitialCap_ = seconds; }

    SimulatedAdMediation(ProgressStore& store, const Time& time);

    void initialize() override;
    bool isInitialized() const override { return initialized_; }
    void setUserConsent(bool accept) override;
    bool userConsentWasSet() const override { return storedConsent().has_value(); }
    void showBanner(BannerPosition position, BannerType type) override;
    void hideBanner() override;
    void showInterstitial(AdNetwork network, InterstitialClosedHandler onClosed = {}) override;
    void showRewardedVideo(RewardedClosedHandler onClosed) override;
    void showRewardedVideo(AdNetwork network, RewardedClosedHandler onClosed) override;
    bool debug() const override { return debug_; }
    void screenWrite(const std::string& line) override;
    void pollCallbacks() override;
    bool fullScreenAdShowing() const override { return !showing_.empty(); }

    // ---- what tests and the overlay read and drive ----
    const std::vector<AdRequest>& requests() const { return requests_; }
    std::vector<AdRequest> requestsOf(AdRequestKind kind) const;
    void clearRequests() { requests_.clear(); }

    void setViewer(SimulatedViewer viewer) { viewer_ = viewer; }
    SimulatedViewer viewer() const { return viewer_; }
    // Showing full-screen ads, oldest first; the overlay shows the first one.
    std::vector<PendingAd> pendingAds() const;
    // Closes the oldest showing ad: watched to the end or closed early. Its handler runs now.
    // Returns false when no ad is showing.
    bool finishPendingAd(bool watchedToEnd);

    // The stored answer: empty when none was stored (or what is stored is not a 0/1 answer).
    std::optional<bool> storedConsent() const;
    // The consent the service was started with; empty before initialize().
    std::optional<bool> initializedConsent() const { return initializedConsent_; }
    int initializeCount() const { return initializeCount_; }

    bool bannerVisible() const { return bannerVisible_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    BannerType bannerType() const { return bannerType_; }

    void setDebug(bool debug) { debug_ = debug; }
    const std::deque<std::string>& debugLog() const { return debugLog_; }

  private:
    struct Showing {
        PendingAd ad;
        InterstitialClosedHandler onInterstitialClosed;
        RewardedClosedHandler onRewardedClosed;
        std::optional<bool> closeAtPoll;  // set when the scripted viewer (or no service) closes it
    };
    AdRequest& record(AdRequestKind kind, int network = kMediatedNetwork);
    void queueFullScreen(AdRequest& request, InterstitialClosedHandler onInterstitial,
                         RewardedClosedHandler onRewarded);
    void close(Showing& showing, bool watchedToEnd);

    ProgressStore& store_;
    const Time& time_;
    std::vector<AdRequest> requests_;
    std::deque<Showing> showing_;
    SimulatedViewer viewer_ = SimulatedViewer::WatchesToEnd;
    bool initialized_ = false;
    std::optional<bool> initializedConsent_;
    int initializeCount_ = 0;
    std::optional<double> lastInterstitialAt_;
    double interstitialCap_ = kInterstitialCapSeconds;  // real time of the last served interstitial
    bool bannerVisible_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    BannerType bannerType_ = BannerType::Standard;
    bool debug_ = false;
    mutable bool reportedBadConsent_ = false;  // the bad value is reported once
    std::deque<std::string> debugLog_;
};

}  // namespace vel
