#pragma once
// What the windowed game shows for the simulated ad services, as plain logic the ad overlay draws:
// a labelled banner strip while the banner is up, and a full-screen placeholder for each
// interstitial, rewarded video and StartApp interstitial, one at a time, oldest first.
//  - attach() has the simulated mediation hold its full-screen ads for the player (instead of
//    closing them by itself at the next poll); the placeholder then closes them.
//  - An interstitial placeholder can be closed at once and closes by itself after
//    kInterstitialSeconds, so nothing waits on a player who is not there.
//  - A rewarded video counts down kRewardedSeconds. Closed before the end it reports "not
//    completed"; once the countdown is over it reports "completed" when closed, or by itself
//    kRewardLingerSeconds later.
//  - Closing is a request; it takes effect in apply(), before the next frame step, where the
//    game's completion handler runs.
//  - Time is real time in seconds (the game may be paused behind an ad).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdRequest.h"
#include "platform/gui/Rect.h"

namespace vel {

class Engine;
class SimulatedAdMediation;
class SimulatedStartApp;

namespace ui {

class AdPlaceholder {
  public:
    static constexpr double kInterstitialSeconds = 5.0;
    static constexpr double kRewardedSeconds = 5.0;
    static constexpr double kRewardLingerSeconds = 3.0;

    enum class Kind { Interstitial, RewardedVideo, StartApp };

    struct FullScreen {
        Kind kind = Kind::Interstitial;
        std::string title;         // "Ad placeholder: rewarded video (AdMob)"
        double secondsLeft = 0.0;  // of the countdown (rewarded) or until it closes itself
        bool watched = false;      // a rewarded video whose countdown is over
    };

    struct Banner {
        BannerPosition position = BannerPosition::Top;
        BannerType type = BannerType::Smart;
        std::string label;  // "Ad placeholder: smart banner (AdMob, top)"
    };
    // Where a banner sits on a screen of `screen` pixels: AdMob's smart banner is as wide as the
    // screen and 32, 50 or 90 high by the screen's height; a standard one 320 x 50.
    static Rect bannerRect(const Banner& banner, glm::vec2 screen);

    explicit AdPlaceholder(Engine& engine) : engine_(engine) {}

    // Takes charge of the simulated mediation's full-screen ads; false when another service is installed.
    bool attach();

    // Notices new ads and runs the clocks; call once a frame.
    void update(double now);
    // The ad on screen, if any.
    const std::optional<FullScreen>& fullScreen() const { return shown_; }
    std::optional<Banner> banner() const;
    // The newest lines of the service's on-screen debug log while its debug switch is on.
    std::vector<std::string> debugLines(size_t count) const;

    // The close button (or Escape): ends the ad on screen, early for an unwatched video.
    void requestClose() { closeRequested_ = true; }
    // Carries out closes that are due (the button, or a clock); before the game's frame step.
    void apply(double now);

  private:
    SimulatedAdMediation* mediation() const;
    SimulatedStartApp* startApp() const;
    void finish(bool watched);

    Engine& engine_;
    std::optional<FullScreen> shown_;
    bool showingMediationAd_ = false;
    size_t mediationRequest_ = 0;  // request index of the mediation ad on screen
    double shownAt_ = 0.0;
    bool closeRequested_ = false;
    size_t startAppSeen_ = 0;  // StartApp requests already looked at
    int startAppWaiting_ = 0;  // StartApp interstitials shown by the game, not yet on screen
};

}  // namespace ui
}  // namespace vel
