#pragma once
// The ad-mediation platform package: it drives the ad networks, keeps their settings, chooses a
// network where the game names none, remembers the user's consent answer and owns an on-screen
// debug log. The game reaches it only through this interface (AdServices::of(engine).mediation()).
//  - Every call is a request without a result; whether an ad appears is the service's business.
//  - Handlers are called later, on the main thread, from the frame loop (pollCallbacks), never
//    from inside the request itself.
//  - The consent answer lives in the progress store under "UserConsent".
#include <functional>
#include <string>

#include "platform/ads/AdNetwork.h"

namespace vel {

class AdMediationService {
  public:
    // Receives the name of the network whose interstitial closed ("AdMob").
    using InterstitialClosedHandler = std::function<void(const std::string& network)>;
    // Receives whether the rewarded video was watched to the end.
    using RewardedClosedHandler = std::function<void(bool completed)>;

    virtual ~AdMediationService() = default;

    // Starts the service with the consent answer stored so far. Ads are only served once started.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;

    // Stores the user's answer (true: consent given) for this and later runs.
    virtual void setUserConsent(bool accept) = 0;
    // Whether an answer was ever stored, in this or an earlier run.
    virtual bool userConsentWasSet() const = 0;

    virtual void showBanner(BannerPosition position, BannerType type) = 0;
    virtual void hideBanner() = 0;

    // An interstitial from one network; onClosed may be empty.
    virtual void showInterstitial(AdNetwork network, InterstitialClosedHandler onClosed = {}) = 0;
    // A rewarded video from the network the service's own mediation settings choose.
    virtual void showRewardedVideo(RewardedClosedHandler onClosed) = 0;
    // A rewarded video from one network.
    virtual void showRewardedVideo(AdNetwork network, RewardedClosedHandler onClosed) = 0;

    // The service's debug switch, and its on-screen debug log.
    virtual bool debug() const = 0;
    virtual void screenWrite(const std::string& line) = 0;

    // Whether a full-screen ad (interstitial or rewarded video) covers the game now. The engine
    // holds game time still meanwhile, so nothing of the level runs behind the ad.
    virtual bool fullScreenAdShowing() const { return false; }

    // Delivers finished ads' handlers; the engine calls it once per frame before the frame steps.
    virtual void pollCallbacks() {}
};

}  // namespace vel
