/*
 * Fills one promotion slot: onCreate() prepares an invisible image and the button, onStart() picks
 * a game from the shared list, and LoadTexture() downloads, decodes and shows its picture. The
 * pick happens once, in onStart(), and currentGame then supplies both the picture address and the
 * store page.
 */
#include "ambience/CrossPromotionAd.h"

#include <memory>

#include "ambience/CrossPromo.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/UrlOpener.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/RuntimePictures.h"
#include "platform/ui/UiRect.h"

namespace vel {

template <>
struct EnumNames<AdType> {
    static constexpr std::pair<AdType, const char*> list[] = {
        {AdType::Banner, "Banner"},
        {AdType::Intersitital, "Intersitital"},
        {AdType::Native, "Native"},
    };
};

VEL_REFLECT(CrossPromotionAd) {
    r.field("adType", &CrossPromotionAd::adType);
    r.op("GameLink", &CrossPromotionAd::GameLink);
}

namespace {

// 4 * 2^20 = 4,194,304 bytes, used for both the download and the decoder.
constexpr std::size_t kMaxPictureBytes = 4u << 20;

}  // namespace

void CrossPromotionAd::onCreate() {
    Image* image = getComponent<Image>();
    if (!image) image = object().addComponent<Image>();
    Icon = image;
    // Touches are turned off along with the alpha, since a fully transparent image could otherwise
    // still take them. LoadTexture() turns both on together.
    image->raycastTarget = false;
    image->color.a = 0.0f;
    if (Button* b = getComponent<Button>()) {
        button = b;
        // The listener holds a handle instead of a bare pointer, so a press after the slot is gone
        // finds nothing and does nothing.
        Handle<CrossPromotionAd> self(this);
        b->addListener([self] {
            if (CrossPromotionAd* slot = self.get(); slot && slot->isActiveAndEnabled()) slot->GameLink();
        });
    }
    if (engine().store().getInt("RemoveAds") == 1) object().setActive(false);
}

void CrossPromotionAd::onStart() {
    CrossPromo* promo = CrossPromo::ins.get();
    if (!promo || !promo->isloaded) return;
    currentGame = promo->LoadGame();
    // A listed game may lack a picture of this slot's kind, because picture addresses are optional
    // in the list; then no download starts.
    if (!currentGame || CurrentGameAdType().empty()) return;
    startRoutine(LoadTexture());
}

std::string CrossPromotionAd::CurrentGameAdType() const {
    if (!currentGame) return {};
    switch (adType) {
        case AdType::Banner:
            return currentGame->Banner;
        case AdType::Intersitital:
            return currentGame->Interstitial;
        case AdType::Native:
            break;
    }
    return currentGame->Native;
}

Routine CrossPromotionAd::LoadTexture() {
    // Shared with the callback, so an answer that arrives after the routine has ended still has a
    // valid place to be written.
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    HttpOptions options;
    options.maxBytes = kMaxPictureBytes;
    HttpClient::of(engine()).get(
        CurrentGameAdType(), [answer](const HttpResponse& r) { *answer = r; }, options);
    const auto* arrived = answer.get();  // the routine's local keeps it alive across the wait
    co_await waitUntil([arrived] { return arrived->has_value(); });
    const HttpResponse& r = **answer;
    if (!r.ok()) {
        Log::error(r.error);
        co_return;
    }
    PictureLimits limits;
    limits.maxBytes = kMaxPictureBytes;
    DecodedPicture decoded = decodePicture(r.body, limits);
    if (!decoded.ok()) {
        Log::error("Cross promotion picture " + CurrentGameAdType() + ": " + decoded.error);
        co_return;
    }
    picture_ = std::move(decoded);
    // The icon may have gone during the wait. Only a picture really shown is registered, which
    // keeps shownPicture_ empty otherwise.
    if (Image* image = Icon.get()) {
        shownPicture_ = RuntimePictures::of(engine()).add(picture_.width, picture_.height, picture_.rgba);
        image->sprite = shownPicture_;
        // One unit per pixel: a 320 by 50 picture sets sizeDelta to {320, 50}.
        if (UiRect* rect = getComponent<UiRect>())
            rect->sizeDelta = {static_cast<float>(picture_.width), static_cast<float>(picture_.height)};
        image->raycastTarget = true;
        image->color.a = 1.0f;
    }
}

void CrossPromotionAd::onDestroy() {
    // Takes back the entry LoadTexture() added; an empty name means there is none.
    if (!shownPicture_.empty()) RuntimePictures::of(engine()).remove(shownPicture_);
}

void CrossPromotionAd::GameLink() {
    if (currentGame) UrlOpener::of(engine()).open(currentGame->GameLink);
}

}  // namespace vel
