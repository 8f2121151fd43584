/*
 * Plays the part of the mediation service without showing real ads. Requests pass through
 * record(), which stamps them with the frame and whether the service had started; full-screen ones
 * then go through queueFullScreen() into showing_. There closeAtPoll decides whether
 * pollCallbacks() closes the ad or it waits for finishPendingAd(). Both take the ad out of
 * showing_ before close() runs its handler, because a handler may ask for another ad.
 */
#include "platform/ads/SimulatedAdMediation.h"

#include <utility>

#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"

namespace vel {

SimulatedAdMediation::SimulatedAdMediation(ProgressStore& store, const Time& time)
    : store_(store), time_(time) {}

// The returned reference points into requests_, so callers fill in their extra fields at once; the
// next record() may invalidate it.
AdRequest& SimulatedAdMediation::record(AdRequestKind kind, int network) {
    AdRequest r;
    r.kind = kind;
    r.network = network;
    r.served = initialized_;
    r.frame = time_.frameCount;
    r.time = time_.time;
    requests_.push_back(std::move(r));
    return requests_.back();
}

std::vector<AdRequest> SimulatedAdMediation::requestsOf(AdRequestKind kind) const {
    std::vector<AdRequest> out;
    for (const AdRequest& r : requests_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

// ---- consent and start ----

std::optional<bool> SimulatedAdMediation::storedConsent() const {
    if (!store_.hasKey(kConsentKey)) return std::nullopt;
    // The answer is an int 0 or 1; anything else under the key (a string, a float, another number)
    // is not an answer, and the question is asked again rather than guessing what the user meant.
    const int value = store_.getInt(kConsentKey);
    // The int reading alone does not settle the type, so the string and float readings must be
    // empty and zero too. A stored 2 fails the range test.
    const bool isInt01 = store_.getString(kConsentKey).empty() && store_.getFloat(kConsentKey) == 0.0f &&
                         (value == 0 || value == 1);
    if (isInt01) return value == 1;
    // The flag limits the error to one line per service object, however often the answer is read.
    if (!reportedBadConsent_) {
        reportedBadConsent_ = true;
        Log::error(std::string("Ad service: the value stored under \"") + kConsentKey +
                   "\" is not a consent answer (0 or 1); the consent question will be asked again");
    }
    return std::nullopt;
}

void SimulatedAdMediation::setUserConsent(bool accept) {
    store_.setInt(kConsentKey, accept ? 1 : 0);
    // Only the store and the record change here; initializedConsent_ keeps the answer that
    // initialize() read.
    record(AdRequestKind::Consent).consent = accept;
}

void SimulatedAdMediation::initialize() {
    ++initializeCount_;
    // Set before record(), which copies it into served; otherwise the start itself would be
    // recorded as not served.
    initialized_ = true;
    // Without a stored answer the networks are told that consent was not given.
    initializedConsent_ = storedConsent().value_or(false);
    AdRequest& r = record(AdRequestKind::Initialize);
    r.consent = *initializedConsent_;
}

// ---- banner ----

void SimulatedAdMediation::showBanner(BannerPosition position, BannerType type) {
    AdRequest& r = record(AdRequestKind::ShowBanner);
    r.bannerPosition = position;
    r.bannerType = type;
    // Before the start the request is only recorded, and the banner state stays as it was.
    if (!initialized_) return;
    bannerVisible_ = true;
    bannerPosition_ = position;
    bannerType_ = type;
}

void SimulatedAdMediation::hideBanner() {
    record(AdRequestKind::HideBanner);
    bannerVisible_ = false;
}

// ---- full-screen ads ----

void SimulatedAdMediation::showInterstitial(AdNetwork network, InterstitialClosedHandler onClosed) {
    AdRequest& r = record(AdRequestKind::Interstitial, static_cast<int>(network));
    // The first interstitial has no earlier time and is not capped. With a cap of 30 and the last
    // one at 100, a request at 120 is refused and one at 130 is served.
    if (r.served && lastInterstitialAt_ && time_.unscaledTime - *lastInterstitialAt_ < interstitialCap_)
        r.served = false;
    // A refused interstitial ends here and its handler is not called. The last time stays
    // unchanged too, so repeated requests do not lengthen the wait.
    if (!r.served) return;
    lastInterstitialAt_ = time_.unscaledTime;
    queueFullScreen(r, std::move(onClosed), {});
}

void SimulatedAdMediation::showRewardedVideo(RewardedClosedHandler onClosed) {
    AdRequest& r = record(AdRequestKind::RewardedVideo, kMediatedNetwork);
    // Queued even when not served, so the handler still hears, at the next poll, that the video
    // was not completed.
    queueFullScreen(r, {}, std::move(onClosed));
}

void SimulatedAdMediation::showRewardedVideo(AdNetwork network, RewardedClosedHandler onClosed) {
    AdRequest& r = record(AdRequestKind::RewardedVideo, static_cast<int>(network));
    queueFullScreen(r, {}, std::move(onClosed));
}

void SimulatedAdMediation::queueFullScreen(AdRequest& request, InterstitialClosedHandler onInterstitial,
                                           RewardedClosedHandler onRewarded) {
    Showing s;
    s.ad.kind = request.kind;
    s.ad.network = request.network;
    // Assumes that request is the newest entry of requests_, so nothing may be recorded between
    // record() and this call.
    s.ad.request = requests_.size() - 1;
    const std::string what = request.kind == AdRequestKind::RewardedVideo ? "Rewarded video" : "Interstitial";
    s.ad.label = what + " (" + adNetworkName(request.network) + "), simulated";
    s.onInterstitialClosed = std::move(onInterstitial);
    s.onRewardedClosed = std::move(onRewarded);
    // The unserved case comes first so that it overrides the viewer setting. A viewer who neither
    // watches to the end nor closes early leaves closeAtPoll unset, and the ad stays open until
    // finishPendingAd().
    if (!request.served)
        s.closeAtPoll = false;  // nothing to watch: the video reports not completed
    else if (viewer_ == SimulatedViewer::WatchesToEnd)
        s.closeAtPoll = true;
    else if (viewer_ == SimulatedViewer::ClosesEarly)
        s.closeAtPoll = false;
    showing_.push_back(std::move(s));
}

// The test asks whether closeAtPoll is set, not what it holds: an ad due to close early holds
// false and is not pending.
std::vector<PendingAd> SimulatedAdMediation::pendingAds() const {
    std::vector<PendingAd> out;
    for (const Showing& s : showing_)
        if (!s.closeAtPoll) out.push_back(s.ad);
    return out;
}

void SimulatedAdMediation::close(Showing& showing, bool watchedToEnd) {
    if (showing.onRewardedClosed) showing.onRewardedClosed(watchedToEnd);
    if (showing.onInterstitialClosed) showing.onInterstitialClosed(adNetworkName(showing.ad.network));
}

// Closes the oldest ad that waits for an answer, passing over those the next poll will close;
// false means none was waiting.
bool SimulatedAdMediation::finishPendingAd(bool watchedToEnd) {
    for (auto it = showing_.begin(); it != showing_.end(); ++it) {
        if (it->closeAtPoll) continue;
        // Moved out first, since the erase destroys the element that holds the handlers.
        Showing s = std::move(*it);
        showing_.erase(it);  // before the handler, which may ask for another ad
        close(s, watchedToEnd);
        return true;
    }
    return false;
}

void SimulatedAdMediation::pollCallbacks() {
    // Only ads that were already showing when this poll began close now; ads that a handler asks
    // for wait for the next poll.
    std::vector<Showing> closing;
    for (auto it = showing_.begin(); it != showing_.end();) {
        if (it->closeAtPoll) {
            // Collected before any handler runs, because a handler that queues an ad changes
            // showing_ and could invalidate the iterator.
            closing.push_back(std::move(*it));
            it = showing_.erase(it);
        } else {
            ++it;
        }
    }
    // Each ad collected here has closeAtPoll set, so the dereference is valid; its value is the
    // watched-to-end answer.
    for (Showing& s : closing) close(s, *s.closeAtPoll);
}

// ---- debug log ----

void SimulatedAdMediation::screenWrite(const std::string& line) {
    // Added before the trim, so the oldest lines are the ones that go.
    debugLog_.push_back(line);
    while (debugLog_.size() > kDebugLogLines) debugLog_.pop_front();
}

}  // namespace vel
