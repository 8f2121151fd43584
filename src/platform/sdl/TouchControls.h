#pragma once
// The on-screen controls of the play screen, for the mouse and for fingers: a joystick bottom
// left that writes the virtual axes "Horizontal" and "Vertical", and four buttons bottom right
// that hold the named buttons "Attack1", "Attack2", "Jump" and "Boost" in the game's Input.
//  - Shown, and taking pointers, only while the canvas on the object named "HUD" (kControlsCanvas)
//    is visible: the level turns its controls on and off with that canvas. Hidden, they let go of
//    everything at once.
//  - The axes are written while the stick is held and once more (as exact zeros) when it is let go,
//    so the keyboard and a gamepad own them the rest of the time.
//  - Several fingers at once: one on the stick, others on buttons.
//  - Presses and releases are applied in apply(), before the game's frame step, in the order they
//    happened: a tap shorter than a frame still reads as pressed (and released) in that frame.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/TouchJoystick.h"

namespace vel {

class Engine;
class Input;

namespace ui {

class TouchControls {
  public:
    static constexpr const char* kControlsCanvas = "HUD";
    static constexpr float kGrabReach = 1.6f;  // the stick takes a thumb this many radii from its centre

    struct Spot {
        const char* button;  // the Input name it holds
        const char* label;
        glm::vec2 centre;
        float radius;
    };
    struct Layout {
        TouchJoystick stick;
        float baseRadius = 0.0f;
        std::array<Spot, 4> buttons;
    };
    // Where everything sits in a window of `screenSize` (scaled like the game's canvases).
    static Layout layoutFor(glm::vec2 screenSize);

    explicit TouchControls(Engine& engine) : engine_(engine) {}

    // Whether the play screen's controls canvas is showing.
    bool shown() const;

    // Pointer events in window pixels; true when the controls took the pointer.
    bool down(int64_t pointer, glm::vec2 point, glm::vec2 screenSize);
    bool move(int64_t pointer, glm::vec2 point);
    bool up(int64_t pointer);
    void releaseAll();

    // Writes what happened since the last call into the game's input.
    void apply();

    // For drawing.
    bool stickHeld() const { return stickPointer_.has_value(); }
    glm::vec2 stickPoint() const { return stickPoint_; }
    bool buttonHeld(const std::string& name) const;
    const Layout& layout() const { return layout_; }
    bool holds(int64_t pointer) const { return buttonOf_.count(pointer) != 0 || stickPointer_ == pointer; }

  private:
    struct Change {
        std::string button;
        bool down;
    };
    Engine& engine_;
    Layout layout_{};
    std::optional<int64_t> stickPointer_;
    glm::vec2 stickPoint_{0.0f};
    bool axesOwed_ = false;  // a last write of the axes is due (zeros after letting go)
    std::map<int64_t, std::string> buttonOf_;
    std::vector<Change> changes_;
};

}  // namespace ui
}  // namespace vel
