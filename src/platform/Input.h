#pragma once
// Input as the game reads it: named axes (the on-screen joystick's "Horizontal" and "Vertical",
// the device axes "Mouse X", "Mouse Y", "Mouse ScrollWheel"), named buttons and keys, and the
// pointer's lock. Backends (headless scripts, SDL) write it before each frame's steps.
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vel {

class Input {
  public:
    // Virtual joystick axes, -1..1, exactly 0 at rest.
    float axis(const std::string& name) const;
    void setAxis(const std::string& name, float value);
    // Device axes (mouse motion this frame, scroll, keyboard-driven device axes).
    float deviceAxis(const std::string& name) const;
    void setDeviceAxis(const std::string& name, float value);

    // Buttons and keys by name: held, pressed this frame, released this frame.
    bool held(const std::string& name) const { return held_.count(name) != 0; }
    bool pressed(const std::string& name) const { return pressed_.count(name) != 0; }
    bool released(const std::string& name) const { return released_.count(name) != 0; }
    void press(const std::string& name);
    void release(const std::string& name);
    // The press has been answered: later readers this frame do not see it as pressed.
    void consume(const std::string& name) { pressed_.erase(name); }

    // The key (by scancode) that went down last this frame, 0 when none: for rebinding keys.
    int lastKeyPressed() const { return lastKeyPressed_; }
    void setLastKeyPressed(int scancode) { lastKeyPressed_ = scancode; }

    // The player's controls: while they are off (a panel is up, the level is paused or over) the
    // joystick axes and the device movement axes read 0 whatever any device holds, so nothing
    // steers the animal. A scene load switches them on again.
    bool playerControls() const { return playerControls_; }
    void setPlayerControls(bool on) { playerControls_ = on; }

    // Where the mouse is in the window (pixels, origin top left), for UI that needs the spot.
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    void setPointerPosition(glm::vec2 at) { pointerPosition_ = at; }

    bool pointerLocked() const { return pointerLocked_; }
    bool pointerVisible() const { return pointerVisible_; }
    void setPointerLocked(bool locked) { pointerLocked_ = locked; }
    void setPointerVisible(bool visible) { pointerVisible_ = visible; }

    // Ends a frame: pressed/released edges are cleared, per-frame device motion is zeroed.
    void endFrame();

  private:
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, float> deviceAxes_;
    std::unordered_set<std::string> held_, pressed_, released_;
    int lastKeyPressed_ = 0;
    glm::vec2 pointerPosition_{0.0f};
    bool playerControls_ = true;
    bool pointerLocked_ = false;
    bool pointerVisible_ = true;
};

}  // namespace vel
