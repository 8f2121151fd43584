// The simulated ad services in the window: a labelled banner strip, full-screen placeholders for
// interstitials and rewarded videos with their close buttons and countdown, and the mediation's
// on-screen debug log while its debug switch is on. While a full-screen placeholder shows it
// takes the mouse, fingers and keys (function keys still reach the window).
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/Engine.h"
#include "platform/sdl/AdPlaceholder.h"
#include "platform/sdl/OverlayPass.h"
#include "platform/sdl/UiDraw.h"
#include "platform/sdl/UiFonts.h"
#include "platform/ui/Canvas.h"

namespace vel {

namespace {

// SDL_GetTicks64 counts milliseconds of real time, paused game or not. apply() and update() must
// both be fed from this one clock, because the placeholder subtracts an earlier reading from a
// later one.
double realSeconds() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

// Where the full-screen placeholder's parts sit in a window of `screen`.
struct FullScreenLayout {
    // Hit testing and drawing each build this layout afresh from a size, so the areas that react
    // follow the same formulas as the ones painted. Change positions here, not in the drawing
    // code.
    float scale;
    Rect card, closeButton, cross;
    explicit FullScreenLayout(glm::vec2 screen) : scale(Canvas().scaleFactor(screen)) {
        // The card leaves 20 scaled units free on each side and stops growing at 760 x 440. Taking
        // the scale as 1, a 1280 x 720 screen gets the full card and a 600 x 400 one gets 560 x
        // 360.
        const float w = std::min(screen.x - 40.0f * scale, 760.0f * scale),
                    h = std::min(screen.y - 40.0f * scale, 440.0f * scale);
        card = {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
        // Centred on the card, since 170 is half of the 340 width. It starts 100 units above the
        // card's bottom edge and is 64 high, which leaves 36 below it.
        closeButton = {card.center().x - 170.0f * scale, card.yMax() - 100.0f * scale, 340.0f * scale,
                       64.0f * scale};
        // Placed by the screen's top right corner, not the card's: 76 is the 56 of the cross plus
        // a margin of 20.
        cross = {screen.x - 76.0f * scale, 20.0f * scale, 56.0f * scale, 56.0f * scale};
    }
};

class AdOverlayPass : public OverlayPass {
  public:
    void open(WindowedContext& context) override {
        window_ = static_cast<SDL_Window*>(context.sdlWindow);
        ads_ = std::make_unique<ui::AdPlaceholder>(context.engine);
        // The result can be ignored: with another mediation service installed the placeholder
        // finds no simulated one and shows no mediation ads.
        ads_->attach();
        ui::UiFonts::load((std::filesystem::path(context.engine.config().assetsDir) / "fonts").string());
    }
    void close() override { ads_.reset(); }

    // True means the event is used up here. Closing is only requested from this method and carried
    // out in beforeFrame(), so no completion handler runs in the middle of event handling.
    bool handleEvent(Engine&, const void* event) override {
        if (!ads_ || !ads_->fullScreen()) return false;
        const SDL_Event& e = *static_cast<const SDL_Event*>(event);
        const FullScreenLayout l(windowSize());
        switch (e.type) {
            case SDL_MOUSEMOTION:
                // Kept only for the button's hover colour. It moves only while a full-screen ad is
                // up, because the method returns earlier otherwise.
                mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                return true;
            // Presses are swallowed without effect; the position of the release decides whether
            // the ad closes.
            case SDL_MOUSEBUTTONDOWN:
                return true;
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger event has spoken
                const glm::vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                if (e.button.button == SDL_BUTTON_LEFT && hitsClose(l, p)) ads_->requestClose();
                return true;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
                return true;
            case SDL_FINGERUP: {
                const glm::vec2 s = windowSize();
                // SDL gives finger positions as fractions of the window, so 0.5 in a window 1280
                // wide becomes 640 before the hit test.
                if (hitsClose(l, {e.tfinger.x * s.x, e.tfinger.y * s.y})) ads_->requestClose();
                return true;
            }
            case SDL_MOUSEWHEEL:
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode k = e.key.keysym.sym;
                // The codes from F1 to F12 are consecutive, so a range test will do. It has to
                // come before the lines that swallow the remaining keys.
                if (k >= SDLK_F1 && k <= SDLK_F12) return false;
                // A held key sends repeated presses. Skipping the repeats makes one press ask for
                // one close, so holding Escape does not also dismiss the ad that follows.
                if (e.type == SDL_KEYDOWN && !e.key.repeat && k == SDLK_ESCAPE) ads_->requestClose();
                return true;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // The pad closes the ad with B or Start, as Escape does; nothing reaches the game below.
                if (e.type == SDL_CONTROLLERBUTTONDOWN && (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                                                           e.cbutton.button == SDL_CONTROLLER_BUTTON_START))
                    ads_->requestClose();
                return true;
            // Window and quit events, among others, pass through, so the window can still be
            // resized or closed behind an ad.
            default:
                return false;
        }
    }

    void beforeFrame(Engine&) override {
        // apply() starts with its own update(), so a pending request or a finished countdown is
        // judged by the current time.
        if (ads_) ads_->apply(realSeconds());
    }

    void drawUi(Engine&, ImDrawList& list, int width, int height) override {
        if (!ads_) return;
        const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
        // This second update, after the one inside apply(), picks up ads requested in between and
        // starts their clocks now. It carries out no player's close; that waits for the next
        // beforeFrame().
        ads_->update(realSeconds());
        // The draw list paints in call order: the full-screen placeholder goes last so that it
        // covers the banner and the log.
        if (auto b = ads_->banner()) drawBanner(list, *b, screen);
        drawDebugLog(list, screen);
        if (const auto& f = ads_->fullScreen()) drawFullScreen(list, *f, screen);
    }

  private:
    static bool hitsClose(const FullScreenLayout& l, glm::vec2 p) {
        return l.closeButton.contains(p) || l.cross.contains(p);
    }

    void drawBanner(ImDrawList& list, const ui::AdPlaceholder::Banner& b, glm::vec2 screen) {
        const Rect r = ui::AdPlaceholder::bannerRect(b, screen);
        list.AddRectFilled({r.x, r.y}, {r.xMax(), r.yMax()}, IM_COL32(236, 232, 214, 240));
        list.AddRect({r.x + 2, r.y + 2}, {r.xMax() - 2, r.yMax() - 2}, IM_COL32(150, 140, 110, 255), 0.0f, 0,
                     2.0f);
        // The badge takes 60% of the strip's height and is 1.3 times as wide as high. In a strip
        // of 50 it is 39 x 30 and sits 10 below the top edge.
        const float badge = r.height * 0.6f;
        list.AddRectFilled({r.x + 10, r.y + (r.height - badge) * 0.5f},
                           {r.x + 10 + badge * 1.3f, r.y + (r.height + badge) * 0.5f},
                           IM_COL32(240, 180, 40, 255), 3.0f);
        ui::TextLook look;
        // Strips of 32 and 50 give text of about 13 and 21; a strip of 90 would give 37.8 and is
        // held at 30.
        look.size = std::clamp(r.height * 0.42f, 12.0f, 30.0f);
        look.color = {0.15f, 0.13f, 0.1f, 1.0f};
        look.alignment = TextAnchor::MiddleCenter;
        look.bold = true;
        ui::drawText(list, {r.x + 10, r.y + (r.height - badge) * 0.5f, badge * 1.3f, badge}, "Ad", look);
        look.bold = false;
        // The label is centred on the whole strip, not on the space to the right of the badge.
        ui::drawText(list, r, b.label, look);
    }

    void drawDebugLog(ImDrawList& list, glm::vec2 screen) {
        // At most the six newest lines; the list is empty while the service's debug switch is off,
        // and then no box is drawn.
        const auto lines = ads_->debugLines(6);
        if (lines.empty()) return;
        const float size = 14.0f, lineHeight = size * 1.15f;
        // The box grows upwards: its bottom edge stays 10 above the screen's bottom for any number
        // of lines. Six lines of 16.1 make it 106.6 high, starting 116.6 above the bottom.
        const Rect box{10.0f, screen.y - 20.0f - lineHeight * static_cast<float>(lines.size()),
                       std::min(620.0f, screen.x - 20.0f),
                       lineHeight * static_cast<float>(lines.size()) + 10.0f};
        list.AddRectFilled({box.x, box.y}, {box.xMax(), box.yMax()}, IM_COL32(0, 0, 0, 160), 4.0f);
        ui::TextLook look;
        look.size = size;
        look.color = {0.8f, 1.0f, 0.8f, 1.0f};
        for (size_t i = 0; i < lines.size(); ++i)
            ui::drawText(
                list, {box.x + 6, box.y + 5 + lineHeight * static_cast<float>(i), box.width - 12, lineHeight},
                lines[i], look);
    }

    void drawFullScreen(ImDrawList& list, const ui::AdPlaceholder::FullScreen& f, glm::vec2 screen) {
        const FullScreenLayout l(screen);
        const float s = l.scale;
        // An alpha of 235 out of 255 lets the game show through faintly.
        list.AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(12, 14, 22, 235));
        // Diagonal stripes: plainly not the game, plainly not a real ad.
        list.PushClipRect({l.card.x, l.card.y}, {l.card.xMax(), l.card.yMax()}, true);
        list.AddRectFilled({l.card.x, l.card.y}, {l.card.xMax(), l.card.yMax()}, IM_COL32(48, 52, 70, 255),
                           10.0f * s);
        // Each stripe climbs to the right by the card's height, so the first must start one card
        // height left of the card or the top left corner would stay bare. The clip rectangle trims
        // what sticks out.
        for (float x = l.card.x - l.card.height; x < l.card.xMax(); x += 40.0f * s)
            list.AddLine({x, l.card.yMax()}, {x + l.card.height, l.card.y}, IM_COL32(60, 64, 84, 255),
                         14.0f * s);
        // Popped before the border is drawn, because the border's thick line straddles the card's
        // edge and its outer half would be cut off. Each push needs its pop, or later drawing
        // stays clipped to the card.
        list.PopClipRect();
        list.AddRect({l.card.x, l.card.y}, {l.card.xMax(), l.card.yMax()}, IM_COL32(240, 180, 40, 255),
                     10.0f * s, 0, 3.0f * s);

        ui::TextLook title;
        title.size = 32.0f * s;
        title.color = {1.0f, 0.85f, 0.35f, 1.0f};
        title.alignment = TextAnchor::MiddleCenter;
        title.bold = true;
        title.wordWrap = true;
        ui::drawText(list, {l.card.x + 20 * s, l.card.y + 30 * s, l.card.width - 40 * s, 90 * s}, f.title,
                     title);

        ui::TextLook body;
        body.size = 22.0f * s;
        body.color = {0.9f, 0.9f, 0.95f, 1.0f};
        body.alignment = TextAnchor::MiddleCenter;
        body.wordWrap = true;
        // Rounded up, so 4.2 seconds left reads 5 and the text does not reach 0 while time
        // remains.
        const int secondsLeft = static_cast<int>(std::ceil(f.secondsLeft));
        std::string detail = "No ad network in this build: this stands in for a full-screen ad.";
        std::string button = "Close";
        if (f.kind == ui::AdPlaceholder::Kind::RewardedVideo) {
            detail = f.watched ? "Video watched to the end: the reward is earned."
                               : "The video ends in " + std::to_string(secondsLeft) + " s.";
            button = f.watched ? "Close (reward earned)" : "Close early (no reward)";
            // With 2 of 5 seconds left the bar is 0.6 full. Once the video is watched, secondsLeft
            // counts the linger time instead, and the same formula would drop the bar back to 0.4,
            // so it is pinned at 1.
            const float done =
                f.watched ? 1.0f
                          : static_cast<float>(1.0 - f.secondsLeft / ui::AdPlaceholder::kRewardedSeconds);
            const Rect bar{l.card.x + 60 * s, l.card.y + 220 * s, l.card.width - 120 * s, 14 * s};
            list.AddRectFilled({bar.x, bar.y}, {bar.xMax(), bar.yMax()}, IM_COL32(20, 22, 30, 255), 7 * s);
            list.AddRectFilled({bar.x, bar.y}, {bar.x + bar.width * std::clamp(done, 0.0f, 1.0f), bar.yMax()},
                               IM_COL32(240, 180, 40, 255), 7 * s);
        } else {
            // Interstitials and StartApp ads both come here; they have no reward to lose, so the
            // button keeps its plain "Close".
            detail += "\nIt closes by itself in " + std::to_string(secondsLeft) + " s.";
        }
        ui::drawText(list, {l.card.x + 30 * s, l.card.y + 120 * s, l.card.width - 60 * s, 90 * s}, detail,
                     body);

        // Only the button changes colour under the mouse; the cross reacts to clicks but looks the
        // same.
        const bool hover = l.closeButton.contains(mouse_);
        list.AddRectFilled({l.closeButton.x, l.closeButton.y}, {l.closeButton.xMax(), l.closeButton.yMax()},
                           hover ? IM_COL32(250, 200, 80, 255) : IM_COL32(235, 160, 45, 255), 12.0f * s);
        ui::TextLook label;
        label.size = 24.0f * s;
        label.color = {1, 1, 1, 1};
        label.alignment = TextAnchor::MiddleCenter;
        label.bold = true;
        label.shadow = true;
        ui::drawText(list, l.closeButton, button, label);
        // The icon drawn over this disc fills its middle 60%, with a fifth of the width left free
        // on each side.
        list.AddCircleFilled({l.cross.center().x, l.cross.center().y}, l.cross.width * 0.5f,
                             IM_COL32(0, 0, 0, 170), 24);
        ui::drawIcon(list,
                     {l.cross.x + l.cross.width * 0.2f, l.cross.y + l.cross.height * 0.2f,
                      l.cross.width * 0.6f, l.cross.height * 0.6f},
                     "close", {1, 1, 1, 0.9f});
    }

    // Measured in the same window coordinates as SDL's mouse events, which hitsClose() relies on.
    // Without a window the size is 0 x 0.
    glm::vec2 windowSize() const {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // Borrowed from the context given to open(); this class does not destroy it.
    SDL_Window* window_ = nullptr;
    // Null before open() and after close(), so the event, frame and drawing methods test it first.
    std::unique_ptr<ui::AdPlaceholder> ads_;
    // Outside the window, so the button is not lit before the first mouse movement.
    glm::vec2 mouse_{-1.0f};
};

}  // namespace

VEL_OVERLAY_PASS(AdOverlayPass, OverlayPass::kLayerAds)

}  // namespace vel
