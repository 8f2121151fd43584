#pragma once
// Menus and panels without a mouse: one button has the focus, the arrows, d-pad or left stick
// ("UiUp".."UiRight") move it to the nearest button that way, "UiSubmit" (Return, pad A) presses
// it and "UiBack" (Escape, pad B) presses the window's close button.
//  - Works only while the pointer is free: during play the same keys and buttons steer the animal.
//  - The buttons that can take the focus are those a click at their centre would reach (so a
//    modal window keeps the focus inside it), interactable, on screen and smaller than the screen
//    (a window's shade is no place for the focus).
//  - The focus starts on the first such button of the topmost canvas and moves on to another one
//    whenever its button is gone. It is drawn only once the player has used a menu key, and
//    hidden again when the mouse moves.
//  - A back press that closed a window is not heard as "Escape" by the game as well.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"

namespace vel {

class Button;
class Engine;

class FocusNavigator : public EngineSystem {
  public:
    explicit FocusNavigator(Engine& engine) : engine_(engine) {}
    static FocusNavigator& of(Engine& engine);

    // Object names of the buttons that "UiBack" presses.
    static bool isCloseButtonName(const std::string& name);

    void beforeFrameStep(float deltaTime) override;

    // The buttons that can take the focus now, topmost canvas first.
    std::vector<Button*> candidates() const;
    Button* focused() const { return focused_.get(); }
    void focus(Button* button) { focused_ = button; }
    // Whether the focus should be drawn.
    bool showing() const { return showing_ && focused_; }
    void hide() { showing_ = false; }
    // A screen listening for any key (rebinding) holds the menu keys meanwhile; the game does not
    // hear Escape either.
    void setHeld(bool held) { held_ = held; }

  private:
    Button* nearest(const std::vector<Button*>& from, glm::vec2 direction) const;

    Engine& engine_;
    Handle<Button> focused_;
    bool showing_ = false;
    bool held_ = false;
};

}  // namespace vel
