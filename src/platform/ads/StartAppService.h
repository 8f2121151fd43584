#pragma once
// StartApp's ad SDK, which the game uses directly for one full-screen interstitial placement.
//  - Each interstitial is made fresh by createInterstitial(); the SDK keeps it alive from load()
//    until it has been shown or has failed, so the caller need not hold it.
//  - Handlers run on the main thread from the frame loop (pollCallbacks), never inside load().
#include <functional>
#include <memory>
#include <string>

namespace vel {

enum class StartAppAdType : int { Automatic = 0, FullScreen = 1, OfferWall = 2, Video = 3, Rewarded = 4 };

const char* startAppAdTypeName(StartAppAdType type);

class StartAppInterstitial {
  public:
    virtual ~StartAppInterstitial() = default;
    virtual void setLoadedHandler(std::function<void()> onLoaded) = 0;
    // Receives the SDK's message text.
    virtual void setLoadFailedHandler(std::function<void(const std::string& message)> onFailed) = 0;
    virtual void load(StartAppAdType type) = 0;
    // Shows the ad; only meaningful once it has loaded.
    virtual void show() = 0;
};

class StartAppService {
  public:
    virtual ~StartAppService() = default;
    virtual std::shared_ptr<StartAppInterstitial> createInterstitial() = 0;
    // Delivers loaded and failed events; the engine calls it once per frame before the frame steps.
    virtual void pollCallbacks() {}
};

}  // namespace vel
