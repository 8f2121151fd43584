/*
 * Gathers device events between frames and turns them into named presses and axis values on Input.
 * Each key, button or stick direction is a source holding a list of names; sourceDown and sourceUp
 * count the holders per name, so Input hears only the first press and the last release. Motion and
 * wheel add up, and sticks keep their latest reading, until finishFrame turns them into axes.
 * Movement is read from the held key codes, not from the names, so it follows the bindings in
 * force at that moment.
 */
#include "platform/sdl/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/Input.h"

namespace vel {

namespace {

// Indexed by PadButton's value, so the order must match the first eight entries of that enum.
const char* const kPadButtonNames[] = {"joystick button 0", "joystick button 1", "joystick button 2",
                                       "joystick button 3", "joystick button 4", "joystick button 5",
                                       "joystick button 6", "joystick button 7"};

}  // namespace

std::vector<std::string> InputMapper::namesForPadButton(PadButton b) const {
    static const std::map<PadButton, std::vector<std::string>> kNames{
        {PadButton::A, {"Jump", "UiSubmit"}},  {PadButton::X, {"Attack1"}},
        {PadButton::B, {"Attack2", "UiBack"}}, {PadButton::RightShoulder, {"Boost"}},
        {PadButton::Start, {"Escape"}},        {PadButton::DpadUp, {"UiUp"}},
        {PadButton::DpadDown, {"UiDown"}},     {PadButton::DpadLeft, {"UiLeft"}},
        {PadButton::DpadRight, {"UiRight"}},
    };
    std::vector<std::string> names;
    // The d-pad starts at 8 and has no raw name, only its menu name.
    if (static_cast<int>(b) < 8) names.push_back(kPadButtonNames[static_cast<int>(b)]);
    if (auto it = kNames.find(b); it != kNames.end())
        names.insert(names.end(), it->second.begin(), it->second.end());
    // Decided at the moment of the press: locking the pointer while B is held does not take
    // "Escape" away early.
    if (b == PadButton::B && !input_.pointerLocked()) names.push_back("Escape");
    return names;
}

std::vector<std::string> InputMapper::namesForKey(int code, const std::string& layoutName) const {
    // The menu keys stay where they are whatever the player binds.
    static const std::map<int, const char*> kMenuNames{
        {scancode::kUp, "UiUp"},       {scancode::kDown, "UiDown"},     {scancode::kLeft, "UiLeft"},
        {scancode::kRight, "UiRight"}, {scancode::kReturn, "UiSubmit"}, {scancode::kKeypadEnter, "UiSubmit"},
        {scancode::kEscape, "UiBack"},
    };
    std::vector<std::string> names;
    if (!layoutName.empty()) names.push_back(layoutName);
    for (Action a : scheme_.keys.actionsFor(code))
        if (const char* button = KeyBindings::buttonOf(a)) names.push_back(button);
    if (auto it = kMenuNames.find(code); it != kMenuNames.end()) names.push_back(it->second);
    // This key is held under both spellings, "f5" and "F5".
    if (layoutName == "f5") names.push_back("F5");
    return names;
}

// Example: left mouse and pad X both hold "Attack1". The first press takes the count from 0 to 1
// and reaches Input, the second only makes it 2; letting go of one leaves 1, and the name is
// released at 0.
void InputMapper::sourceDown(const std::string& source, const std::vector<std::string>& names) {
    if (heldSources_.count(source)) return;  // key repeat
    heldSources_[source] = names;
    for (const std::string& n : names)
        if (nameCount_[n]++ == 0) input_.press(n);
}

void InputMapper::sourceUp(const std::string& source) {
    auto it = heldSources_.find(source);
    if (it == heldSources_.end()) return;
    // Releases the names stored at the press, not freshly looked up ones, so a binding changed
    // while the key is down cannot leave a name stuck.
    for (const std::string& n : it->second) {
        auto c = nameCount_.find(n);
        if (c != nameCount_.end() && --c->second <= 0) {
            nameCount_.erase(c);
            input_.release(n);
        }
    }
    // Has to come last: releaseAll passes the key inside this very entry as `source`, which is
    // gone after the erase.
    heldSources_.erase(it);
}

void InputMapper::keyDown(int code, const std::string& layoutName) {
    if (code <= 0) return;
    const std::string source = "key:" + std::to_string(code);
    // sourceDown would drop a repeat anyway; stopping here also keeps it from being reported as
    // the last key pressed again.
    if (heldSources_.count(source)) return;
    heldKeys_.insert(code);
    input_.setLastKeyPressed(code);
    sourceDown(source, namesForKey(code, layoutName));
}

void InputMapper::keyUp(int code) {
    heldKeys_.erase(code);
    sourceUp("key:" + std::to_string(code));
}

void InputMapper::mouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    const std::string source = "mouse:" + std::to_string(button);
    if (!down) return sourceUp(source);
    std::vector<std::string> names{"mouse " + std::to_string(button)};
    if (button == 0) names.push_back("Attack1");
    if (button == 1) names.push_back("Attack2");
    sourceDown(source, names);
}

void InputMapper::mouseMotion(float dx, float dyDown) {
    // Added up because several motion events can arrive in one frame; y is flipped to point
    // upward.
    mouseMotion_ += glm::vec2(dx, -dyDown);
}

void InputMapper::wheel(float notchesUp) {
    wheel_ += notchesUp;
}

void InputMapper::padStick(PadStick stick, glm::vec2 value) {
    sticks_[static_cast<int>(stick)] = applyDeadZone(glm::vec2(value.x, -value.y));
}

void InputMapper::padButton(PadButton button, bool down) {
    if (button == PadButton::Count) return;
    const std::string source = "pad:" + std::to_string(static_cast<int>(button));
    if (down)
        sourceDown(source, namesForPadButton(button));
    else
        sourceUp(source);
}

void InputMapper::releasePad() {
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) padButton(static_cast<PadButton>(b), false);
    sourceUp("stick:nav");
    // Forgetting the direction makes the next tilt count as a new press, even one the same way.
    stickNav_.clear();
    sticks_ = {};
}

void InputMapper::releaseAll() {
    while (!heldSources_.empty()) sourceUp(heldSources_.begin()->first);
    heldKeys_.clear();
    stickNav_.clear();
    sticks_ = {};
}

glm::vec2 InputMapper::applyDeadZone(glm::vec2 stick, float zone) {
    const float length = glm::length(stick);
    if (!(length > zone)) return {0.0f, 0.0f};  // also catches NaN
    // Rescaling makes the output grow from 0 at the zone's edge instead of jumping. With zone 0.2,
    // a stick at (0.6, 0) has scaled = 0.4 / 0.8 = 0.5 and comes out as (0.5, 0); the min holds
    // corners beyond length 1 at full tilt.
    const float scaled = std::min((length - zone) / (1.0f - zone), 1.0f);
    return stick * (scaled / length);
}

// Opposite keys held together cancel to 0; two keys bound to the same action still count once.
float InputMapper::actionAxis(Action plus, Action minus) const {
    auto held = [&](Action a) {
        const auto& keys = scheme_.keys.keys(a);
        return std::any_of(keys.begin(), keys.end(), [&](int k) { return heldKeys_.count(k) != 0; });
    };
    return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f);
}

// The left stick as menu arrows: a press when it tilts into a direction, repeating while held.
void InputMapper::stickNavigation(glm::vec2 stick, float dt) {
    std::string dir;
    // The stick has been through the dead zone already, so a tilt of 0.5 here is about 0.6 of raw
    // travel. An exact diagonal goes to up or down.
    if (std::max(std::abs(stick.x), std::abs(stick.y)) >= kStickNavTilt)
        dir = std::abs(stick.x) > std::abs(stick.y) ? (stick.x > 0 ? "UiRight" : "UiLeft")
                                                    : (stick.y > 0 ? "UiUp" : "UiDown");
    // Covers tilting, changing direction and letting go: the old name is released before the new
    // one is pressed, and the long delay starts over.
    if (dir != stickNav_) {
        sourceUp("stick:nav");
        stickNav_ = dir;
        stickNavWait_ = kNavRepeatDelay;
        if (!dir.empty()) sourceDown("stick:nav", {dir});
        return;
    }
    if (dir.empty()) return;
    stickNavWait_ -= dt;
    if (stickNavWait_ <= 1e-4f) {  // frame times rarely add up to the delay exactly
        // Letting go and pressing again gives Input a fresh press, unless another source, such as
        // an arrow key, holds the same name.
        sourceUp("stick:nav");
        sourceDown("stick:nav", {dir});
        stickNavWait_ = kNavRepeatEvery;
    }
}

void InputMapper::finishFrame(float deltaTime) {
    const glm::vec2 left = sticks_[static_cast<int>(PadStick::Left)];
    stickNavigation(left, deltaTime);
    // Keys and stick add up within -1..1: the left key with the stick at 0.4 to the right gives
    // -0.6.
    const float horizontal =
        std::clamp(actionAxis(Action::TurnRight, Action::TurnLeft) + left.x, -1.0f, 1.0f);
    const float vertical = std::clamp(actionAxis(Action::Forward, Action::Back) + left.y, -1.0f, 1.0f);
    const bool steers = scheme_.cameraSteers;
    input_.setDeviceAxis("Horizontal", steers ? horizontal : 0.0f);
    input_.setDeviceAxis("Vertical", steers ? vertical : 0.0f);
    const bool active = horizontal != 0.0f || vertical != 0.0f;
    // The extra pass after the last active frame writes the zeros that stop the movement; after
    // that the axes are left alone.
    if (active || joystickWasActive_) {
        input_.setAxis("Horizontal", horizontal);
        input_.setAxis("Vertical", vertical);
    }
    joystickWasActive_ = active;

    // Pixels are already an amount per frame, while the stick is a rate and needs deltaTime: 30
    // pixels give 3, a full stick over 1/60 s gives 0.4.
    glm::vec2 look = mouseMotion_ * kMousePixelScale +
                     sticks_[static_cast<int>(PadStick::Right)] * (kStickLookRate * deltaTime);
    look *= scheme_.lookScale;
    if (scheme_.invertLook) look.y = -look.y;
    input_.setDeviceAxis("Mouse X", look.x);
    input_.setDeviceAxis("Mouse Y", look.y);
    input_.setDeviceAxis("Mouse ScrollWheel", wheel_ * kWheelNotchScale);
    // Motion and wheel are spent once written; without the reset the view would keep turning.
    mouseMotion_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
}

}  // namespace vel
