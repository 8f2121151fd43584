#pragma once
// The ad networks as the ad-mediation service numbers them, and the banner settings it takes.
// The numbers are the service's own; the game passes only the ones its facade uses.
#include <string>

namespace vel {

enum class AdNetwork : int {
    Admob = 0,
    Vungle = 1,
    AdColony = 2,
    Chartboost = 3,
    EngineVendor = 4,  // the ad network of the engine's vendor
    Heyzap = 5,
    AppLovin = 6,
    Facebook = 7,  // Facebook Audience Network
};

// Stands for "the service's own mediation settings choose the network" in request records.
inline constexpr int kMediatedNetwork = -1;

enum class BannerPosition : int { Top = 0, Bottom = 1 };
enum class BannerType : int { Standard = 0, Smart = 1 };  // smart: the width adapts to the screen

// The name the service reports for a network number ("AdMob"); "network N" for numbers it does not know.
std::string adNetworkName(int network);
inline std::string adNetworkName(AdNetwork network) {
    return adNetworkName(static_cast<int>(network));
}

// Text that came from an ad SDK, made fit for the platform log: one line, at most 200 characters,
// and anything shaped like an app id, ad unit id or key replaced by "[redacted]".
std::string adTextForLog(const std::string& text);

}  // namespace vel
