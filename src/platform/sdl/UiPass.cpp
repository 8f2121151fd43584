// The game's UI in the window: every visible canvas (images, filled bars, pictures, texts) and the
// frame's immediate GUI on top, drawn with ImGui; the mouse and fingers on its buttons; the frame
// around the button that has the keyboard and gamepad focus (FocusNavigator).
#include <SDL.h>
#include <imgui.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/UrlOpener.h"
#include "platform/sdl/OverlayPass.h"
#include "platform/sdl/UiDraw.h"
#include "platform/sdl/UiFonts.h"
#include "platform/sdl/UiFrame.h"
#include "platform/sdl/UiPointer.h"
#include "platform/sdl/UiTextures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiRect.h"

namespace vel {

namespace {

// Feeds window events to a UiPointer and draws the canvases from the same state. handleEvent
// records presses and queues clicks, beforeFrame runs those clicks, and drawUi refreshes the hover
// before it collects and draws the frame's steps. pointer_ exists between open and close, and the
// methods that use it test it or pass it on as a plain pointer.
class UiPass : public OverlayPass {
  public:
    void open(WindowedContext& context) override {
        window_ = static_cast<SDL_Window*>(context.sdlWindow);
        pointer_ = std::make_unique<ui::UiPointer>(context.engine);
        navigator_ = &FocusNavigator::of(context.engine);
        const std::filesystem::path assets = context.engine.config().assetsDir;
        textures_.setDirectory((assets / "pictures").string());
        ui::UiFonts::load((assets / "fonts").string());
    }

    // The textures go first, while the GL context their deletion needs is still there. Without
    // pointer_, handleEvent then turns down every event.
    void close() override {
        textures_.release();
        pointer_.reset();
    }

    // Returns true when the UI keeps the event for itself. Mouse positions and the screen size are
    // both in window units here, so hit tests compare like with like.
    bool handleEvent(Engine& engine, const void* event) override {
        if (!pointer_) return false;
        const SDL_Event& e = *static_cast<const SDL_Event*>(event);
        const glm::vec2 screen = windowSize();
        switch (e.type) {
            case SDL_MOUSEMOTION:
                // Motion that SDL makes up from a touch must not move the hover point; it is kept
                // from the game while the touch belongs to the UI.
                if (e.motion.which == SDL_TOUCH_MOUSEID) return touchOnUi_;
                // With the pointer locked, the cursor has no meaningful place on the UI, so hover,
                // clicks and the wheel are all left alone.
                if (!engine.input().pointerLocked()) {
                    pointer_->moveMouse({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    // Events without real movement keep the focus frame, so it goes away when the
                    // player actually moves the mouse.
                    if (navigator_ && (e.motion.xrel != 0 || e.motion.yrel != 0)) navigator_->hide();
                }
                return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // A touch also arrives as a mouse click; the finger events below speak for it.
                if (e.button.which == SDL_TOUCH_MOUSEID) {
                    // Read before the flag is cleared, so the release that ends a UI touch is
                    // swallowed too.
                    const bool swallow = touchOnUi_;
                    if (e.type == SDL_MOUSEBUTTONUP) touchOnUi_ = false;
                    return swallow;
                }
                if (engine.input().pointerLocked()) return false;
                const glm::vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                // The left button alone starts a press. The others are just withheld from the game
                // where the UI catches the point, and leave nothing in the pointer's records.
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    return e.button.button == SDL_BUTTON_LEFT
                               ? pointer_->down(ui::UiPointer::kMouse, p, screen)
                               : pointer_->catches(p, screen);
                if (e.button.button == SDL_BUTTON_LEFT) return pointer_->up(ui::UiPointer::kMouse, p, screen);
                return pointer_->catches(p, screen);
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID || engine.input().pointerLocked()) return false;
                int x = 0, y = 0;
                // The position is asked from SDL here, in the same window units as the mouse
                // events.
                SDL_GetMouseState(&x, &y);
                // A flipped wheel reports its sign reversed; multiplying by -1 makes positive mean
                // up again.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                return pointer_->scroll({static_cast<float>(x), static_cast<float>(y)},
                                        static_cast<float>(e.wheel.y) * flip, screen);
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so 0.25 across a 1280
                // wide window becomes 320.
                const glm::vec2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
                if (e.type == SDL_FINGERDOWN) {
                    const bool mine = pointer_->down(e.tfinger.fingerId, p, screen);
                    if (mine) touchOnUi_ = true;
                    return mine;
                }
                return pointer_->up(e.tfinger.fingerId, p, screen);
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_->mouseLeft();
                // The release may go to another window after focus is lost, so held presses are
                // dropped now without a click; otherwise a button could stay drawn as pressed.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_->cancelAll(), touchOnUi_ = false;
                return false;
            default:
                return false;
        }
    }

    void beforeFrame(Engine&) override {
        // Clicks queued by handleEvent run here rather than inside event handling, so button
        // handlers act between frames.
        if (pointer_) pointer_->runClicks();
        // Crisp text: the atlas follows the player's UI size and the display's density.
        int w = 0, h = 0, drawableW = 0, drawableH = 0;
        if (window_)
            SDL_GetWindowSize(window_, &w, &h), SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
        // Drawable pixels per window unit: a 1280 wide window with a 2560 wide drawable gives 2.0.
        // Without a window or with a zero size it falls back to 1.0, which also avoids dividing by
        // zero.
        const float density =
            w > 0 && drawableW > 0 ? static_cast<float>(drawableW) / static_cast<float>(w) : 1.0f;
        ui::UiFonts::setRasterScale(Canvas::userScale(), density);
    }

    void drawUi(Engine& engine, ImDrawList& list, int width, int height) override {
        const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
        // Must come before collectUiFrame, which is handed the pointer, so that hover matches this
        // frame's layout and mouse position.
        if (pointer_) pointer_->updateHover(screen);
        int clips = 0;
        for (const ui::UiStep& s : ui::collectUiFrame(engine, screen, pointer_.get())) {
            switch (s.kind) {
                case ui::UiStep::Kind::Picture:
                    // The texture may be null, for an empty name or a picture without a file; the
                    // name goes along so drawPicture still knows what was asked for.
                    ui::drawPicture(list, s.rect, s.picture.empty() ? nullptr : textures_.get(s.picture),
                                    s.picture, s.look);
                    break;
                case ui::UiStep::Kind::Text:
                    ui::drawText(list, s.rect, s.text, s.textLook);
                    break;
                case ui::UiStep::Kind::ClipBegin:
                    // The last argument intersects with the clip already in force, so a nested
                    // view cannot show anything outside its parent.
                    list.PushClipRect({s.rect.x, s.rect.y}, {s.rect.xMax(), s.rect.yMax()}, true);
                    ++clips;
                    break;
                case ui::UiStep::Kind::ClipEnd:
                    // An end without a begin is ignored, and begins left open are popped after the
                    // loop, so the draw list's clip stack leaves as it came.
                    if (clips > 0) list.PopClipRect(), --clips;
                    break;
            }
        }
        while (clips-- > 0) list.PopClipRect();
        // Drawn after the steps and with their clips popped, so the focus frame and the notice lie
        // on top and are not cut off by a scroll view.
        drawFocus(list, screen);
        drawNotice(list, screen, UrlOpener::of(engine).notice());
    }

  private:
    void drawFocus(ImDrawList& list, glm::vec2 screen) const {
        if (!navigator_ || !navigator_->showing()) return;
        const UiRect* rect = navigator_->focused()->getComponent<UiRect>();
        if (!rect) return;
        const Rect r = rect->screenRect(screen);
        // The frame is pushed outwards to surround the button: a rect from (100, 50) to (300, 90)
        // is framed from (96, 46) to (304, 94).
        const float grow = 4.0f;
        list.AddRect({r.x - grow, r.y - grow}, {r.xMax() + grow, r.yMax() + grow},
                     IM_COL32(255, 214, 64, 255), 6.0f, 0, 4.0f);
    }

    // A short message at the bottom of the screen (an address that could not be opened).
    static void drawNotice(ImDrawList& list, glm::vec2 screen, const std::string& text) {
        if (text.empty()) return;
        // A default Canvas supplies the scale, so the notice grows with the screen without
        // belonging to any canvas in the scene.
        const float size = 22.0f * Canvas().scaleFactor(screen);
        ImFont* font = ui::UiFonts::pick(size, false);
        const ImVec2 extent = font->CalcTextSizeA(size, screen.x, 0.0f, text.c_str());
        // Centred across: a text 400 wide on a 1280 wide screen starts at 440. The panel is then
        // built around the text, with padding that follows the font size.
        const ImVec2 at{(screen.x - extent.x) * 0.5f, screen.y * 0.82f};
        const float pad = size * 0.6f;
        list.AddRectFilled({at.x - pad, at.y - pad}, {at.x + extent.x + pad, at.y + extent.y + pad},
                           IM_COL32(20, 24, 32, 230), pad);
        list.AddText(font, size, at, IM_COL32(255, 255, 255, 255), text.c_str());
    }

    // Size in window units, not drawable pixels, to match SDL's mouse coordinates; zero when there
    // is no window.
    glm::vec2 windowSize() const {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<ui::UiPointer> pointer_;
    // Borrowed from the engine in open, not owned, so close does not free it.
    FocusNavigator* navigator_ = nullptr;
    ui::UiTextures textures_;
    bool touchOnUi_ = false;  // the finger that is down pressed a button
};

}  // namespace

VEL_OVERLAY_PASS(UiPass, OverlayPass::kLayerUi)

}  // namespace vel
