/*
 * Gives recorded ad requests a readable label and keeps their log bounded. describe() starts from
 * the kind's name, adds the fields that matter for that kind, and ends with the frame.
 */
#include "platform/ads/AdRequest.h"

#include <cstddef>
#include <utility>

namespace vel {

const char* adRequestKindName(AdRequestKind kind) {
    switch (kind) {
        case AdRequestKind::Initialize:
            return "initialize";
        case AdRequestKind::Consent:
            return "consent";
        case AdRequestKind::ShowBanner:
            return "banner";
        case AdRequestKind::HideBanner:
            return "hide banner";
        case AdRequestKind::Interstitial:
            return "interstitial";
        case AdRequestKind::RewardedVideo:
            return "rewarded video";
        case AdRequestKind::StartAppLoad:
            return "StartApp load";
        case AdRequestKind::StartAppShow:
            return "StartApp interstitial";
    }
    // Reached only by a value outside the enum, as each named kind returns above.
    return "?";
}

// A smart top banner asked for too early in frame 12 reads "banner (top, smart), not served, frame
// 12".
std::string AdRequest::describe() const {
    std::string text = adRequestKindName(kind);
    switch (kind) {
        case AdRequestKind::Interstitial:
        case AdRequestKind::RewardedVideo:
            text += " (" + adNetworkName(network) + ")";
            break;
        case AdRequestKind::ShowBanner:
            text += bannerPosition == BannerPosition::Top ? " (top" : " (bottom";
            text += bannerType == BannerType::Smart ? ", smart)" : ", standard)";
            break;
        case AdRequestKind::StartAppLoad:
        case AdRequestKind::StartAppShow:
            text += " #" + std::to_string(adId) + " (" + placement + ")";
            break;
        case AdRequestKind::Consent:
            text += consent ? " (given)" : " (refused)";
            break;
        default:
            break;
    }
    if (!served) text += ", not served";
    return text + ", frame " + std::to_string(frame);
}

AdRequest& appendAdRequest(std::vector<AdRequest>& log, AdRequest request) {
    // Trimming waits until the log holds twice the kept number K, so the cost of shifting entries
    // is not paid on each append. At 2K entries it erases the oldest K + 1, and the push below
    // brings the log to K. Positions noted earlier no longer match after a trim.
    if (log.size() >= 2 * kKeptAdRequests)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() - kKeptAdRequests + 1));
    log.push_back(std::move(request));
    // The reference holds only until the next append, which may move or erase entries.
    return log.back();
}

}  // namespace vel
