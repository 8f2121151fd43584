#pragma once
// Turns keyboard, mouse and gamepad activity into the game's Input: named buttons, raw key names,
// the joystick axes and the device axes. Knows nothing of SDL: the backend hands it key names
// (SDL's names in lower case: "a", "space", "left shift", "f5"), mouse buttons and pad readings.
//
//  - Buttons: "Jump" (Space, pad A), "Attack1" (left mouse, J, pad X), "Attack2" (right mouse, K,
//    pad B), "Boost" (Left Shift, pad RB), "Escape" (Escape, pad Start), "F5", "m"; every key also
//    under its raw name, mouse buttons as "mouse 0".."mouse 2", pad buttons as
//    "joystick button 0".. (A, B, X, Y, LB, RB, Back, Start).
//    A name held through two sources (J and the left mouse) is released when the last one lets go.
//  - "Horizontal"/"Vertical": WASD, arrows and the left stick, -1..1, exactly 0 at rest. They go to
//    the device axes every frame and to the joystick axes only while a key or the stick is in use
//    (and once more on letting go), so an on-screen joystick can own them the rest of the time.
//  - "Mouse X"/"Mouse Y": mouse motion in pixels times kMousePixelScale (y upward), plus the right
//    stick at kStickLookRate per second. "Mouse ScrollWheel": wheel notches times kWheelNotchScale.
#include <array>
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vel {

class Input;

enum class PadButton { A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, Count };
enum class PadStick { Left, Right };

class InputMapper {
  public:
    static constexpr float kMousePixelScale = 0.1f;  // "Mouse X" per pixel of motion
    static constexpr float kWheelNotchScale = 0.1f;  // "Mouse ScrollWheel" per wheel notch
    static constexpr float kStickDeadZone = 0.2f;    // of the stick's full travel, radial
    static constexpr float kStickLookRate = 24.0f;   // "Mouse X" per second at full right stick

    explicit InputMapper(Input& input) : input_(input) {}

    // A key went down or up; repeats of a held key are ignored.
    void keyDown(const std::string& rawName);
    void keyUp(const std::string& rawName);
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
    // The button names a key stands for (raw name first).
    static std::vector<std::string> namesForKey(const std::string& rawName);

  private:
    void sourceDown(const std::string& source, const std::vector<std::string>& names);
    void sourceUp(const std::string& source);
    float keyAxis(const char* plusA, const char* plusB, const char* minusA, const char* minusB) const;

    Input& input_;
    std::map<std::string, std::vector<std::string>> heldSources_;  // physical source -> names it holds
    std::map<std::string, int> nameCount_;
    std::set<std::string> heldKeys_;
    glm::vec2 mouseMotion_{0.0f};
    float wheel_ = 0.0f;
    std::array<glm::vec2, 2> sticks_{};
    bool joystickWasActive_ = false;
};

}  // namespace vel
