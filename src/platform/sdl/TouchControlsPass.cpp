// The on-screen joystick and buttons in the window: mouse and fingers in, semi-transparent
// circles out, drawn over the canvases while the play screen's controls are on.
#include <SDL.h>
#include <imgui.h>

#include <filesystem>
#include <memory>

#include "platform/Engine.h"
#include "platform/sdl/OverlayPass.h"
#include "platform/sdl/TouchControls.h"
#include "platform/sdl/UiDraw.h"
#include "platform/sdl/UiFonts.h"

namespace vel {

namespace {

// The mouse shares the pointer map with SDL's finger ids, so it needs a key of its own.
constexpr int64_t kMousePointer = -1;

// Connects one TouchControls to the window. handleEvent records pointers as events arrive,
// beforeFrame writes the result into the game's input, and drawUi paints the current state. The
// controls exist between open and close, and each of these three methods does nothing without
// them.
class TouchControlsPass : public OverlayPass {
  public:
    void open(WindowedContext& context) override {
        window_ = static_cast<SDL_Window*>(context.sdlWindow);
        controls_ = std::make_unique<ui::TouchControls>(context.engine);
        ui::UiFonts::load((std::filesystem::path(context.engine.config().assetsDir) / "fonts").string());
    }
    void close() override { controls_.reset(); }

    // Returns true when the event was taken by the controls. SDL can send mouse events made from
    // touches, marked SDL_TOUCH_MOUSEID; they are kept apart from real mouse events so one finger
    // does not act as two pointers.
    bool handleEvent(Engine& engine, const void* event) override {
        if (!controls_) return false;
        const SDL_Event& e = *static_cast<const SDL_Event*>(event);
        const glm::vec2 screen = windowSize();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) return fingerCount_ > 0;
                // A locked pointer has no cursor to aim with, so its clicks are left for others to
                // handle.
                if (e.button.button != SDL_BUTTON_LEFT || engine.input().pointerLocked()) return false;
                return controls_->down(
                    kMousePointer, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, screen);
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) return fingerCount_ > 0;
                return controls_->move(kMousePointer,
                                       {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) {
                    // The finger's own release may already have brought the count to 0, so the
                    // flag set there carries the decision over to this mouse release. It is used
                    // up by one such event.
                    const bool swallow = fingerCount_ > 0 || swallowTouchMouseUp_;
                    swallowTouchMouseUp_ = false;
                    return swallow;
                }
                if (e.button.button != SDL_BUTTON_LEFT) return false;
                return controls_->up(kMousePointer);
            case SDL_FINGERDOWN:
                // SDL reports finger positions as fractions of the window, while the controls work
                // in window pixels: x = 0.5 in a 1280 wide window becomes 640.
                if (controls_->down(e.tfinger.fingerId, {e.tfinger.x * screen.x, e.tfinger.y * screen.y},
                                    screen)) {
                    ++fingerCount_;
                    return true;
                }
                return false;
            case SDL_FINGERMOTION:
                return controls_->move(e.tfinger.fingerId, {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            case SDL_FINGERUP:
                if (controls_->up(e.tfinger.fingerId)) {
                    // The comma joins both assignments under the if, so the flag is set when the
                    // last held finger lifts, not at every finger.
                    if (--fingerCount_ <= 0) fingerCount_ = 0, swallowTouchMouseUp_ = true;
                    return true;
                }
                return false;
            case SDL_WINDOWEVENT:
                // Releases may not reach a window without focus, so every hold is dropped here
                // instead of staying down. Returning false lets others see the focus change too.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) controls_->releaseAll(), fingerCount_ = 0;
                return false;
            default:
                return false;
        }
    }

    void beforeFrame(Engine&) override {
        if (controls_) controls_->apply();
    }

    void drawUi(Engine&, ImDrawList& list, int width, int height) override {
        if (!controls_ || !controls_->shown()) return;
        const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
        // Computed afresh for the drawn size, because the layout stored in the controls changes
        // only on a press and is still empty before the first one.
        const ui::TouchControls::Layout l = ui::TouchControls::layoutFor(screen);
        const ImVec2 c{l.stick.centre.x, l.stick.centre.y};
        list.AddCircleFilled(c, l.baseRadius, IM_COL32(0, 0, 0, 60), 48);
        list.AddCircle(c, l.baseRadius, IM_COL32(255, 255, 255, 90), 48, 2.0f);
        const bool held = controls_->stickHeld();
        const glm::vec2 knob = held ? l.stick.knob(controls_->stickPoint()) : l.stick.centre;
        // At scale 1 the knob's radius is 95 * 0.42 = 39.9, so at its full travel of 75 it reaches
        // about 20 pixels past the base circle.
        list.AddCircleFilled({knob.x, knob.y}, l.baseRadius * 0.42f, IM_COL32(255, 255, 255, held ? 150 : 95),
                             32);

        for (const ui::TouchControls::Spot& b : l.buttons) {
            // Asked by button name, so the button lights up whichever pointer holds it.
            const bool down = controls_->buttonHeld(b.button);
            const ImVec2 p{b.centre.x, b.centre.y};
            list.AddCircleFilled(p, b.radius, down ? IM_COL32(255, 200, 80, 130) : IM_COL32(0, 0, 0, 70), 40);
            list.AddCircle(p, b.radius, IM_COL32(255, 255, 255, down ? 170 : 100), 40, 2.0f);
            ui::TextLook look;
            look.size = b.radius * 0.42f;
            look.color = {1.0f, 1.0f, 1.0f, down ? 0.95f : 0.75f};
            look.alignment = TextAnchor::MiddleCenter;
            look.bold = true;
            look.shadow = true;
            // The label is centred in the square that encloses the circle.
            ui::drawText(list,
                         {b.centre.x - b.radius, b.centre.y - b.radius, b.radius * 2.0f, b.radius * 2.0f},
                         b.label, look);
        }
    }

  private:
    // Gives the size in the same units as SDL's mouse positions, or 0 by 0 when there is no
    // window.
    glm::vec2 windowSize() const {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<ui::TouchControls> controls_;
    int fingerCount_ = 0;               // fingers the controls hold
    bool swallowTouchMouseUp_ = false;  // the mouse click a lifted finger still sends
};

}  // namespace

// Above the canvases, so a thumb on the stick never reaches a button drawn beneath it.
VEL_OVERLAY_PASS(TouchControlsPass, OverlayPass::kLayerUi + 50)

}  // namespace vel
