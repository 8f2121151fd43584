#pragma once
// The ad facade: one object that survives scene changes and gives the rest of the game one
// argument-free operation per ad placement. Every operation is a request without a result; no
// caller waits for an ad or learns whether one was shown.
//  - Callers reach it only through `instance` and skip their request when it is empty:
//        if (Allads::instance) Allads::instance->AdmobInt();
//  - A second facade (its scene loaded again) takes itself out at creation; `instance` never changes.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class StartAppInterstitial;

class Allads : public Component {
    VEL_COMPONENT(Allads)
  public:
    static inline Handle<Allads> instance;

    void onCreate() override;

    // Interstitials from one network each, with no closing handler.
    void AdmobInt();         // AdMob (0)
    void FbIntAd();          // Facebook Audience Network (7)
    void Orvaneads();        // the engine vendor's network (4)
    void ChartBoostIntAd();  // Chartboost (3)
    void ApplovinAd();       // AppLovin (6)

    void AdmobBannershow();  // top, smart banner; the service picks the network
    void AdmobBannerHide();

    // A rewarded video from the network the service's mediation settings choose; CompleteMethod
    // hears how it ended.
    void ShowRewardedVideo();

    // A fresh StartApp full-screen interstitial, shown as soon as it has loaded.
    void ShowStartAPpInterstatial();
    // A new StartApp interstitial with its loaded and failed handlers attached, not yet loading.
    std::shared_ptr<StartAppInterstitial> LoadInterstitial();

    void restart();  // the ad test scene

    void InterstitialClosed(const std::string& advertiser);
    void CompleteMethod(bool completed);
};

}  // namespace vel
