/*
 * Turns pointer presses into held buttons and two stick axes. The pointer calls only record state:
 * which pointer owns the stick, which button each pointer holds, and a queue of button changes.
 * apply then writes that state to the engine's Input, reading the stick against the layout stored
 * by the latest accepted-for-testing press, so down has to come before move and up for a pointer
 * to mean anything.
 */
#include "platform/sdl/TouchControls.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"

namespace vel::ui {

// Offsets run inward from the bottom corners because y grows downward. At s = 1 in a 1280 by 720
// window the stick centre is (135, 585) and Attack1 sits at (1160, 600).
TouchControls::Layout TouchControls::layoutFor(glm::vec2 screen) {
    const float s = Canvas().scaleFactor(screen);
    Layout l;
    l.baseRadius = 95.0f * s;
    l.stick.radius = 75.0f * s;
    l.stick.centre = {(40.0f + 95.0f) * s, screen.y - (40.0f + 95.0f) * s};
    const glm::vec2 corner{screen.x, screen.y};
    l.buttons = {{{"Attack1", "Attack", corner + glm::vec2(-120.0f, -120.0f) * s, 60.0f * s},
                  {"Attack2", "Attack 2", corner + glm::vec2(-265.0f, -75.0f) * s, 44.0f * s},
                  {"Jump", "Jump", corner + glm::vec2(-75.0f, -265.0f) * s, 44.0f * s},
                  {"Boost", "Boost", corner + glm::vec2(-225.0f, -220.0f) * s, 40.0f * s}}};
    return l;
}

bool TouchControls::shown() const {
    Object* hud = engine_.find(kControlsCanvas);
    if (!hud) return false;
    const Canvas* canvas = hud->getComponent<Canvas>();
    return canvas && canvas->visible();
}

bool TouchControls::down(int64_t pointer, glm::vec2 point, glm::vec2 screen) {
    if (!shown()) return false;
    layout_ = layoutFor(screen);
    for (const Spot& b : layout_.buttons) {
        if (glm::distance(point, b.centre) > b.radius) continue;
        // Asked before the map is written, because afterwards the answer would be true for this
        // very pointer. A second finger on a held button therefore queues no second press.
        const bool alreadyHeld = buttonHeld(b.button);
        buttonOf_[pointer] = b.button;
        if (!alreadyHeld) changes_.push_back({b.button, true});
        return true;
    }
    // Buttons were tested first and win any overlap. At s = 1 the reach is 75 * 1.6 = 120 pixels,
    // wider than the 95 pixel base.
    if (!stickPointer_ && glm::distance(point, layout_.stick.centre) <= layout_.stick.radius * kGrabReach) {
        stickPointer_ = pointer;
        stickPoint_ = point;
        axesOwed_ = true;
        return true;
    }
    return false;
}

bool TouchControls::move(int64_t pointer, glm::vec2 point) {
    if (stickPointer_ == pointer) {
        stickPoint_ = point;
        return true;
    }
    return buttonOf_.count(pointer) != 0;
}

bool TouchControls::up(int64_t pointer) {
    if (stickPointer_ == pointer) {
        stickPointer_.reset();
        axesOwed_ = true;
        return true;
    }
    auto it = buttonOf_.find(pointer);
    if (it == buttonOf_.end()) return false;
    // Copied, since erase destroys the string the iterator refers to.
    const std::string button = it->second;
    buttonOf_.erase(it);
    // Checked after the erase, so the release waits until no other finger holds the same button.
    if (!buttonHeld(button)) changes_.push_back({button, false});
    return true;
}

void TouchControls::releaseAll() {
    if (stickPointer_) axesOwed_ = true;
    stickPointer_.reset();
    for (const auto& held : buttonOf_) {
        const auto& button = held.second;  // a named local: clang 14 cannot capture a structured binding
        if (std::none_of(changes_.begin(), changes_.end(),
                         [&](const Change& c) { return c.button == button && !c.down; }))
            changes_.push_back({button, false});
    }
    buttonOf_.clear();
}

bool TouchControls::buttonHeld(const std::string& name) const {
    return std::any_of(buttonOf_.begin(), buttonOf_.end(), [&](const auto& p) { return p.second == name; });
}

void TouchControls::apply() {
    // Comes before the queue is drained, so the releases made by a hidden canvas go out in this
    // same call.
    if ((stickPointer_ || !buttonOf_.empty()) && !shown()) releaseAll();
    Input& input = engine_.input();
    for (const Change& c : changes_) {
        if (c.down)
            input.press(c.button);
        else
            input.release(c.button);
    }
    changes_.clear();
    if (stickPointer_ || axesOwed_) {
        const glm::vec2 a = stickPointer_ ? layout_.stick.axes(stickPoint_) : glm::vec2(0.0f);
        input.setAxis("Horizontal", a.x);
        input.setAxis("Vertical", a.y);
        axesOwed_ = false;
    }
}

}  // namespace vel::ui
