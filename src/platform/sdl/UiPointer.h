#pragma once
// The mouse and the player's fingers on the UI's buttons, as plain logic the windowed UI pass feeds
// with window events. A button is clicked when a pointer goes down on it and comes up again over
// it (lifting elsewhere cancels); the click runs before the next frame step, like any other input.
//  - Pointers are told apart by id: kMouse for the mouse, the finger's own id for touches.
//  - A pointer that went down on the UI (a button, a window) belongs to it until it lifts, so the
//    game never sees that press (a click on "Start" does not also swing the first attack).
//  - The topmost element that catches pointers decides: a modal window's shade keeps the buttons
//    below it from being pressed through it. Buttons inside a scroll view count only where the
//    view shows them.
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "platform/Handle.h"

namespace vel {

class Button;
class Engine;

namespace ui {

enum class ButtonLook { Normal, Hovered, Pressed, Disabled };

class UiPointer {
  public:
    static constexpr int64_t kMouse = -1;
    static constexpr float kWheelStepPixels = 80.0f;  // content moved by one wheel notch

    explicit UiPointer(Engine& engine) : engine_(engine) {}

    // True when the press is the UI's: it landed on a button, or on a picture that catches
    // pointers (a window, a shade), which the game then does not hear either.
    bool down(int64_t pointer, glm::vec2 point, glm::vec2 screenSize);
    // True when the pointer was the UI's; queues the click if it lifts over the button it pressed.
    bool up(int64_t pointer, glm::vec2 point, glm::vec2 screenSize);
    void moveMouse(glm::vec2 point) {
        mouse_ = point;
        mouseInside_ = true;
    }
    void mouseLeft() { mouseInside_ = false; }
    // Scrolls the scroll view under `point`; true when there was one.
    bool scroll(glm::vec2 point, float notchesUp, glm::vec2 screenSize);
    // Lets go of every pointer without clicking (focus lost, the UI hidden).
    void cancelAll() { pressed_.clear(); }

    // Clicks queued since the last call, in order; call before the game's frame step.
    void runClicks();

    // The button under `point`: the one the topmost pointer-catching element there belongs to
    // (nullptr when that element is no button's, e.g. a modal window's shade), counting only
    // what scroll views show.
    Button* buttonAt(glm::vec2 point, glm::vec2 screenSize) const;
    // Whether the UI catches a pointer at `point` (a button, a window), so the game should not hear it.
    bool catches(glm::vec2 point, glm::vec2 screenSize) const {
        Button* b = nullptr;
        return hit(point, screenSize, b);
    }
    // Finds the button under the mouse once per drawn frame, for lookOf.
    void updateHover(glm::vec2 screenSize);
    // How `button` should look this frame.
    ButtonLook lookOf(const Button& button) const;
    bool holds(int64_t pointer) const { return pressed_.count(pointer) != 0; }

  private:
    // Whether something on the UI catches a pointer at `point`; `button` is the button it
    // belongs to, if any.
    bool hit(glm::vec2 point, glm::vec2 screen, Button*& button) const;

    Engine& engine_;
    std::map<int64_t, Handle<Button>> pressed_;
    std::vector<Handle<Button>> clicks_;
    Handle<Button> hovered_;
    glm::vec2 mouse_{-1.0f};
    bool mouseInside_ = false;
};

}  // namespace ui
}  // namespace vel
