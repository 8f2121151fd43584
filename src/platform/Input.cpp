/*
 * Stores axis values and button edges between the setters that feed them and the frame's readers.
 * With player controls off the getters return zero without touching stored values, though device
 * axes other than movement still read.
 */
#include "platform/Input.h"

namespace vel {

namespace {
bool isMovementAxis(const std::string& name) {
    return name == "Horizontal" || name == "Vertical";
}
}  // namespace

float Input::axis(const std::string& name) const {
    if (!playerControls_) return 0.0f;
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}
void Input::setAxis(const std::string& name, float value) {
    axes_[name] = value;
}
float Input::deviceAxis(const std::string& name) const {
    if (!playerControls_ && isMovementAxis(name)) return 0.0f;
    auto it = deviceAxes_.find(name);
    return it == deviceAxes_.end() ? 0.0f : it->second;
}
void Input::setDeviceAxis(const std::string& name, float value) {
    deviceAxes_[name] = value;
}

void Input::press(const std::string& name) {
    // Pressing a name already held adds no new edge: two presses without a release count once.
    if (held_.insert(name).second) pressed_.insert(name);
}
void Input::release(const std::string& name) {
    if (held_.erase(name)) released_.insert(name);
}

void Input::endFrame() {
    pressed_.clear();
    released_.clear();
    lastKeyPressed_ = 0;
    // Motion lasts one frame; other device axes keep their value.
    for (const char* motion : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) deviceAxes_[motion] = 0.0f;
}

}  // namespace vel
