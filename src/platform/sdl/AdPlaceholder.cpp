/*
 * Turns the simulated ad services' requests into at most one full-screen placeholder at a time,
 * plus a banner description. update() polls the services, drops an ad that was finished elsewhere,
 * picks the next one and recomputes its countdown from the time it was first shown. apply() runs
 * update() and then carries out a close that was requested or has fallen due, reporting back to
 * the mediation through finish(). Callers must pass both methods times from the same clock.
 */
#include "platform/sdl/AdPlaceholder.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/SimulatedAdMediation.h"
#include "platform/ads/SimulatedStartApp.h"

namespace vel::ui {

// Looked up on each call, not cached. The cast gives null when another service is installed, so
// callers test the result.
SimulatedAdMediation* AdPlaceholder::mediation() const {
    return dynamic_cast<SimulatedAdMediation*>(&AdServices::of(engine_).mediation());
}

SimulatedStartApp* AdPlaceholder::startApp() const {
    return dynamic_cast<SimulatedStartApp*>(&AdServices::of(engine_).startApp());
}

bool AdPlaceholder::attach() {
    SimulatedAdMediation* m = mediation();
    if (m) m->setViewer(SimulatedViewer::Player);
    // Requests made before this point count as seen, so old StartApp ads do not pop up after
    // attaching.
    if (SimulatedStartApp* s = startApp()) startAppSeen_ = s->requests().size();
    return m != nullptr;
}

std::optional<AdPlaceholder::Banner> AdPlaceholder::banner() const {
    const SimulatedAdMediation* m = mediation();
    if (!m || !m->bannerVisible()) return std::nullopt;
    Banner b;
    b.position = m->bannerPosition();
    b.type = m->bannerType();
    b.label = std::string("Ad placeholder: ") + (b.type == BannerType::Smart ? "smart banner" : "banner") +
              " (AdMob, " + (b.position == BannerPosition::Top ? "top" : "bottom") + ")";
    return b;
}

std::vector<std::string> AdPlaceholder::debugLines(size_t count) const {
    const SimulatedAdMediation* m = mediation();
    if (!m || !m->debug()) return {};
    const auto& log = m->debugLog();
    // With 10 log lines and a count of 6 this starts at index 4; a shorter log is returned whole.
    const size_t first = log.size() > count ? log.size() - count : 0;
    return {log.begin() + static_cast<std::ptrdiff_t>(first), log.end()};
}

void AdPlaceholder::update(double now) {
    if (SimulatedStartApp* s = startApp()) {
        const auto& requests = s->requests();
        // Looks only at requests added since the last call. If the list has shrunk, the loop does
        // nothing and counting resumes from the new length.
        for (size_t i = std::min(startAppSeen_, requests.size()); i < requests.size(); ++i)
            if (requests[i].kind == AdRequestKind::StartAppShow && requests[i].served) ++startAppWaiting_;
        startAppSeen_ = requests.size();
    }
    if (shown_ && showingMediationAd_) {
        // Someone else (a test, a handler) may have closed it meanwhile.
        SimulatedAdMediation* m = mediation();
        const auto pending = m ? m->pendingAds() : std::vector<PendingAd>{};
        // The ad on screen must still be the first one pending, told by its request index. If not,
        // it is dropped without reporting anything, and the next ad may take its place in this
        // same call.
        if (pending.empty() || pending.front().request != mediationRequest_)
            shown_.reset(), showingMediationAd_ = false;
    }
    // Pending mediation ads go before waiting StartApp ones, which stay counted until the screen
    // is free.
    if (!shown_) {
        SimulatedAdMediation* m = mediation();
        const auto pending = m ? m->pendingAds() : std::vector<PendingAd>{};
        if (!pending.empty()) {
            const PendingAd& ad = pending.front();
            FullScreen f;
            f.kind = ad.kind == AdRequestKind::RewardedVideo ? Kind::RewardedVideo : Kind::Interstitial;
            f.title = std::string("Ad placeholder: ") +
                      (f.kind == Kind::RewardedVideo ? "rewarded video" : "interstitial") + " (" +
                      adNetworkName(ad.network) + ")";
            shown_ = f;
            showingMediationAd_ = true;
            mediationRequest_ = ad.request;
            shownAt_ = now;
        } else if (startAppWaiting_ > 0) {
            --startAppWaiting_;
            FullScreen f;
            f.kind = Kind::StartApp;
            f.title = "Ad placeholder: StartApp interstitial (full screen)";
            shown_ = f;
            showingMediationAd_ = false;
            shownAt_ = now;
        }
    }
    if (shown_) {
        const double elapsed = now - shownAt_;
        if (shown_->kind == Kind::RewardedVideo) {
            // The clock has two phases. At 4 seconds elapsed 1 is left; at 5 the video counts as
            // watched and the linger time starts with 3 left; at 8 it reaches 0.
            shown_->watched = elapsed >= kRewardedSeconds;
            shown_->secondsLeft = shown_->watched ? kRewardedSeconds + kRewardLingerSeconds - elapsed
                                                  : kRewardedSeconds - elapsed;
        } else {
            shown_->secondsLeft = kInterstitialSeconds - elapsed;
        }
        shown_->secondsLeft = std::max(0.0, shown_->secondsLeft);
    }
}

void AdPlaceholder::apply(double now) {
    update(now);
    if (!shown_) {
        // A request made with no ad on screen is dropped here, or it would close the next ad the
        // moment it appeared.
        closeRequested_ = false;
        return;
    }
    const bool clockRanOut =
        shown_->secondsLeft <= 0.0 && (shown_->kind != Kind::RewardedVideo || shown_->watched);
    if (closeRequested_ || clockRanOut) finish(shown_->watched);
    closeRequested_ = false;
}

void AdPlaceholder::finish(bool watched) {
    // The flag is copied and the state cleared before the mediation is told, because the game's
    // completion handler may run inside that call and should find this ad already gone.
    const bool mediationAd = showingMediationAd_;
    shown_.reset();
    showingMediationAd_ = false;
    if (mediationAd)
        if (SimulatedAdMediation* m = mediation()) m->finishPendingAd(watched);
}

Rect AdPlaceholder::bannerRect(const Banner& b, glm::vec2 screen) {
    const float h = b.type == BannerType::Smart ? (screen.y <= 400.0f   ? 32.0f
                                                   : screen.y <= 720.0f ? 50.0f
                                                                        : 90.0f)
                                                : 50.0f;
    // On an 800 x 600 screen a smart banner is 800 x 50, while a standard one is 320 wide and
    // starts at x = 240.
    const float w = b.type == BannerType::Smart ? screen.x : std::min(320.0f, screen.x);
    const float y = b.position == BannerPosition::Top ? 0.0f : screen.y - h;
    return {(screen.x - w) * 0.5f, y, w, h};
}

}  // namespace vel::ui
