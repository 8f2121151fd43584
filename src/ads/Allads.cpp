#include "ads/Allads.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ads/AdServices.h"

namespace vel {

VEL_REFLECT(Allads) {
    r.op("AdmobInt", &Allads::AdmobInt)
        .op("FbIntAd", &Allads::FbIntAd)
        .op("Orvaneads", &Allads::Orvaneads)
        .op("ChartBoostIntAd", &Allads::ChartBoostIntAd)
        .op("ApplovinAd", &Allads::ApplovinAd)
        .op("AdmobBannershow", &Allads::AdmobBannershow)
        .op("AdmobBannerHide", &Allads::AdmobBannerHide)
        .op("ShowRewardedVideo", &Allads::ShowRewardedVideo)
        .op("ShowStartAPpInterstatial", &Allads::ShowStartAPpInterstatial)
        .op("restart", &Allads::restart)
        .op("InterstitialClosed", &Allads::InterstitialClosed)
        .op("CompleteMethod", &Allads::CompleteMethod);
}

namespace {
constexpr const char* kAdTestScene = "TestAdsScene 1";
}

void Allads::onCreate() {
    if (instance && instance.get() != this) {
        // The scene holding a facade was loaded again. This copy is switched off now, so none of
        // its object's hooks run, and removed at the end of the frame.
        object().setActive(false);
        engine().destroy(&object());
        return;
    }
    instance = this;
    engine().keepAcrossLoads(&object());
    AdServices::install(engine());
}

void Allads::AdmobInt() {
    AdServices::of(engine()).mediation().showInterstitial(AdNetwork::Admob);
}
void Allads::FbIntAd() {
    AdServices::of(engine()).mediation().showInterstitial(AdNetwork::Facebook);
}
void Allads::Orvaneads() {
    AdServices::of(engine()).mediation().showInterstitial(AdNetwork::EngineVendor);
}
void Allads::ChartBoostIntAd() {
    AdServices::of(engine()).mediation().showInterstitial(AdNetwork::Chartboost);
}
void Allads::ApplovinAd() {
    AdServices::of(engine()).mediation().showInterstitial(AdNetwork::AppLovin);
}

void Allads::AdmobBannershow() {
    AdServices::of(engine()).mediation().showBanner(BannerPosition::Top, BannerType::Smart);
}

void Allads::AdmobBannerHide() {
    AdServices::of(engine()).mediation().hideBanner();
}

void Allads::ShowRewardedVideo() {
    // The video may close after this facade is gone (the application is ending); then nobody hears it.
    Handle<Allads> self(this);
    AdServices::of(engine()).mediation().showRewardedVideo([self](bool completed) {
        if (Allads* facade = self.get()) facade->CompleteMethod(completed);
    });
}

std::shared_ptr<StartAppInterstitial> Allads::LoadInterstitial() {
    std::shared_ptr<StartAppInterstitial> ad = AdServices::of(engine()).startApp().createInterstitial();
    if (!ad) return ad;
    // The SDK holds the ad until it is shown or has failed; the handler only points at it, so the
    // ad does not keep itself alive.
    std::weak_ptr<StartAppInterstitial> weak = ad;
    ad->setLoadedHandler([weak] {
        if (auto loaded = weak.lock()) loaded->show();
    });
    ad->setLoadFailedHandler(
        [](const std::string& message) { Log::error("Error " + adTextForLog(message)); });
    return ad;
}

void Allads::ShowStartAPpInterstatial() {
    if (auto ad = LoadInterstitial()) ad->load(StartAppAdType::FullScreen);
}

void Allads::restart() {
    engine().loadScene(kAdTestScene);
}

void Allads::InterstitialClosed(const std::string& advertiser) {
    AdMediationService& ads = AdServices::of(engine()).mediation();
    if (!ads.debug()) return;
    const std::string line = "Interstitial closed from: " + adTextForLog(advertiser) + " -> Resume Game ";
    Log::info(line);
    ads.screenWrite(line);
}

void Allads::CompleteMethod(bool completed) {
    AdServices::of(engine()).mediation().screenWrite(std::string("Closed rewarded from:  -> Completed ") +
                                                     (completed ? "True" : "False"));
}

}  // namespace vel
