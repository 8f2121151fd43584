#pragma once
// Turns keyboard, mouse and gamepad activity into the game's Input: named buttons, raw key names,
// the joystick axes and the device axes. Knows nothing of SDL: the backend hands it keys by
// position (scancode) with the layout's name for them (SDL's names in lower case: "a", "space",
// "f5"), mouse buttons and pad readings.
//
//  - Actions follow the player's key bindings (KeyBindings, by position): "Jump", "Attack1",
//    "Attack2", "Boost", "Escape" (pause); left mouse and right mouse also attack. Pad: A jump,
//    X attack, B second attack, RB boost, Start pause. Every key is also held under its layout
//    name, mouse buttons as "mouse 0".."mouse 2", pad buttons as "joystick button 0".. (A, B, X,
//    Y, LB, RB, Back, Start). A name held through two sources is released when the last lets go.
//  - Menu names: "UiUp", "UiDown", "UiLeft", "UiRight" (arrows, d-pad, left stick with repeat),
//    "UiSubmit" (Return, keypad Enter, pad A), "UiBack" (Escape, pad B). While the pointer is free
//    (a panel is up) pad B also presses "Escape", so panels that close on Escape close on B.
//  - "Horizontal"/"Vertical": the movement keys and the left stick, -1..1, exactly 0 at rest.
//    They go to the joystick axes while a key or the stick is in use (and once more on letting
//    go), so an on-screen joystick can own them the rest of the time. They go to the device axes
//    (which make the camera turn the animal to its heading) only in the camera-steers scheme.
//  - "Mouse X"/"Mouse Y": mouse motion in pixels times kMousePixelScale (y upward), plus the right
//    stick at kStickLookRate per second, both times the look sensitivity (y flipped when
//    inverted). "Mouse ScrollWheel": wheel notches times kWheelNotchScale.
#include <array>
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/KeyBindings.h"

namespace vel {

class Input;

enum class PadButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadStick { Left, Right };

// How the player has chosen to play; the backend hands it over from the settings every frame.
struct ControlScheme {
    KeyBindings keys;
    bool cameraSteers = false;
    float lookScale = 1.0f;  // mouse sensitivity, 1 = as designed
    bool invertLook = false;
};

class InputMapper {
  public:
    static constexpr float kMousePixelScale = 0.1f;  // "Mouse X" per pixel of motion
    static constexpr float kWheelNotchScale = 0.1f;  // "Mouse ScrollWheel" per wheel notch
    static constexpr float kStickDeadZone = 0.2f;    // of the stick's full travel, radial
    static constexpr float kStickLookRate = 24.0f;   // "Mouse X" per second at full right stick
    static constexpr float kStickNavTilt = 0.5f;     // stick travel that moves a menu's focus
    static constexpr float kNavRepeatDelay = 0.45f;  // seconds before a held stick repeats
    static constexpr float kNavRepeatEvery = 0.15f;

    explicit InputMapper(Input& input) : input_(input) {}

    void setScheme(const ControlScheme& scheme) { scheme_ = scheme; }
    const ControlScheme& scheme() const { return scheme_; }

    // A key went down or up, by position; repeats of a held key are ignored.
    void keyDown(int scancode, const std::string& layoutName);
    void keyUp(int scancode);
    // button: 0 left, 1 right, 2 middle.
    void mouseButton(int button, bool down);
    void mouseMotion(float dxPixels, float dyPixelsDown);
    void wheel(float notchesUp);
    // Stick readings -1..1 with y downward, as pads report them.
    void padStick(PadStick stick, glm::vec2 value);
    void padButton(PadButton button, bool down);
    // Lets go of everything (focus lost, pad unplugged).
    void releaseAll();
    void releasePad();

    // Writes the axes of this frame; call once per frame after the events, before the game's step.
    void finishFrame(float deltaTime);

    // A stick reading with the radial dead zone applied and the rest rescaled to 0..1:
    // inside the zone it is exactly (0, 0).
    static glm::vec2 applyDeadZone(glm::vec2 stick, float zone = kStickDeadZone);

  private:
    void sourceDown(const std::string& source, const std::vector<std::string>& names);
    void sourceUp(const std::string& source);
    std::vector<std::string> namesForKey(int scancode, const std::string& layoutName) const;
    std::vector<std::string> namesForPadButton(PadButton b) const;
    float actionAxis(Action plus, Action minus) const;
    void stickNavigation(glm::vec2 stick, float deltaTime);

    Input& input_;
    ControlScheme scheme_;
    std::map<std::string, std::vector<std::string>> heldSources_;  // physical source -> names it holds
    std::map<std::string, int> nameCount_;
    std::set<int> heldKeys_;
    glm::vec2 mouseMotion_{0.0f};
    float wheel_ = 0.0f;
    std::array<glm::vec2, 2> sticks_{};
    bool joystickWasActive_ = false;
    std::string stickNav_;  // the menu direction the left stick holds
    float stickNavWait_ = 0.0f;
};

}  // namespace vel
