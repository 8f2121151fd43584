#include "platform/sdl/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/Input.h"

namespace vel {

namespace {

const char* const kPadButtonNames[] = {"joystick button 0", "joystick button 1", "joystick button 2",
                                       "joystick button 3", "joystick button 4", "joystick button 5",
                                       "joystick button 6", "joystick button 7"};

std::vector<std::string> namesForPadButton(PadButton b) {
    std::vector<std::string> names{kPadButtonNames[static_cast<int>(b)]};
    switch (b) {
        case PadButton::A:
            names.push_back("Jump");
            break;
        case PadButton::X:
            names.push_back("Attack1");
            break;
        case PadButton::B:
            names.push_back("Attack2");
            break;
        case PadButton::RightShoulder:
            names.push_back("Boost");
            break;
        case PadButton::Start:
            names.push_back("Escape");
            break;
        default:
            break;
    }
    return names;
}

}  // namespace

std::vector<std::string> InputMapper::namesForKey(const std::string& raw) {
    std::vector<std::string> names{raw};
    if (raw == "space")
        names.push_back("Jump");
    else if (raw == "j")
        names.push_back("Attack1");
    else if (raw == "k")
        names.push_back("Attack2");
    else if (raw == "left shift")
        names.push_back("Boost");
    else if (raw == "escape")
        names.push_back("Escape");
    else if (raw == "f5")
        names.push_back("F5");
    return names;
}

void InputMapper::sourceDown(const std::string& source, const std::vector<std::string>& names) {
    if (heldSources_.count(source)) return;  // key repeat
    heldSources_[source] = names;
    for (const std::string& n : names)
        if (nameCount_[n]++ == 0) input_.press(n);
}

void InputMapper::sourceUp(const std::string& source) {
    auto it = heldSources_.find(source);
    if (it == heldSources_.end()) return;
    for (const std::string& n : it->second) {
        auto c = nameCount_.find(n);
        if (c != nameCount_.end() && --c->second <= 0) {
            nameCount_.erase(c);
            input_.release(n);
        }
    }
    heldSources_.erase(it);
}

void InputMapper::keyDown(const std::string& raw) {
    if (raw.empty()) return;
    heldKeys_.insert(raw);
    sourceDown("key:" + raw, namesForKey(raw));
}

void InputMapper::keyUp(const std::string& raw) {
    heldKeys_.erase(raw);
    sourceUp("key:" + raw);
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
    sticks_ = {};
}

void InputMapper::releaseAll() {
    while (!heldSources_.empty()) sourceUp(heldSources_.begin()->first);
    heldKeys_.clear();
    sticks_ = {};
}

glm::vec2 InputMapper::applyDeadZone(glm::vec2 stick, float zone) {
    const float length = glm::length(stick);
    if (!(length > zone)) return {0.0f, 0.0f};  // also catches NaN
    const float scaled = std::min((length - zone) / (1.0f - zone), 1.0f);
    return stick * (scaled / length);
}

float InputMapper::keyAxis(const char* plusA, const char* plusB, const char* minusA,
                           const char* minusB) const {
    float v = 0.0f;
    if (heldKeys_.count(plusA) || heldKeys_.count(plusB)) v += 1.0f;
    if (heldKeys_.count(minusA) || heldKeys_.count(minusB)) v -= 1.0f;
    return v;
}

void InputMapper::finishFrame(float deltaTime) {
    const glm::vec2 left = sticks_[static_cast<int>(PadStick::Left)];
    const float horizontal = std::clamp(keyAxis("d", "right", "a", "left") + left.x, -1.0f, 1.0f);
    const float vertical = std::clamp(keyAxis("w", "up", "s", "down") + left.y, -1.0f, 1.0f);
    input_.setDeviceAxis("Horizontal", horizontal);
    input_.setDeviceAxis("Vertical", vertical);
    const bool active = horizontal != 0.0f || vertical != 0.0f;
    if (active || joystickWasActive_) {
        input_.setAxis("Horizontal", horizontal);
        input_.setAxis("Vertical", vertical);
    }
    joystickWasActive_ = active;

    const glm::vec2 look = mouseMotion_ * kMousePixelScale +
                           sticks_[static_cast<int>(PadStick::Right)] * (kStickLookRate * deltaTime);
    input_.setDeviceAxis("Mouse X", look.x);
    input_.setDeviceAxis("Mouse Y", look.y);
    input_.setDeviceAxis("Mouse ScrollWheel", wheel_ * kWheelNotchScale);
    mouseMotion_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
}

}  // namespace vel
