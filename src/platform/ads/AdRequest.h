#pragma once
// What the simulated ad services write down for every call the game makes, so tests (and the
// windowed game's placeholder overlay) can see exactly which ad was asked for and when.
#include <string>

#include "platform/ads/AdNetwork.h"

namespace vel {

enum class AdRequestKind {
    Initialize,  // the mediation service was started
    Consent,     // the user's consent answer was handed to the service
    ShowBanner,
    HideBanner,
    Interstitial,   // mediation interstitial from `network`
    RewardedVideo,  // mediation rewarded video from `network` (kMediatedNetwork: the service picks)
    StartAppLoad,   // StartApp interstitial `adId` asked to load as `placement`
    StartAppShow,   // StartApp interstitial `adId` shown
};

const char* adRequestKindName(AdRequestKind kind);

struct AdRequest {
    AdRequestKind kind = AdRequestKind::Initialize;
    int network = kMediatedNetwork;  // mediation requests: the network number
    std::string placement;           // StartApp: the interstitial type ("FullScreen")
    int adId = 0;                    // StartApp: which interstitial, counted from 1 per service
    BannerPosition bannerPosition = BannerPosition::Top;
    BannerType bannerType = BannerType::Standard;
    bool consent = false;  // Consent: the answer
    // False when the service could not serve it: not initialised yet (no consent answer known), or
    // a StartApp ad shown before it loaded, or an interstitial within the cap's time of the last
    // one. Such requests are recorded and show nothing.
    bool served = true;
    long long frame = 0;  // the engine frame in which the request was made
    double time = 0.0;    // game time at that frame

    // A short label for the placeholder overlay and for test failure messages.
    std::string describe() const;
};

}  // namespace vel
