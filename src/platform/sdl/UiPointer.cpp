/*
 * Turns pointer presses, releases and wheel turns into button clicks and scroll positions. down()
 * remembers what each pointer pressed, up() compares that with what lies under the lift point and
 * queues a click, and runClicks() later fires the queue. Hover is worked out separately by
 * updateHover(), and lookOf() combines it with the held presses. Buttons are kept as handles
 * between calls, and looked up again when used.
 */
#include "platform/sdl/UiPointer.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRect.h"

namespace vel::ui {

// Presses, lifts, hover and catches() all go through this one test, so they agree on what is on
// top.
bool UiPointer::hit(glm::vec2 point, glm::vec2 screen, Button*& button) const {
    return Button::hitTest(engine_, point, screen, button);
}

Button* UiPointer::buttonAt(glm::vec2 point, glm::vec2 screen) const {
    Button* b = nullptr;
    hit(point, screen, b);
    return b;
}

bool UiPointer::down(int64_t pointer, glm::vec2 point, glm::vec2 screen) {
    if (pointer == kMouse) moveMouse(point);
    Button* b = nullptr;
    if (!hit(point, screen, b)) return false;
    pressed_[pointer] = b;  // a press on a window, not a button: the UI's all the same, no click
    return true;
}

// Returns true for a pointer the UI held even when no click follows, so the game does not hear a
// release whose press it never got.
bool UiPointer::up(int64_t pointer, glm::vec2 point, glm::vec2 screen) {
    if (pointer == kMouse) moveMouse(point);
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return false;
    Button* pressedButton = it->second.get();
    pressed_.erase(it);
    // The null test matters: a press on a window stores no button, and lifting over empty space
    // finds none, which would otherwise count as a match.
    if (pressedButton && buttonAt(point, screen) == pressedButton) clicks_.emplace_back(pressedButton);
    return true;
}

bool UiPointer::scroll(glm::vec2 point, float notchesUp, glm::vec2 screen) {
    // The innermost visible scroll view under the point, searched from the top canvas down.
    auto canvases = Canvas::drawOrder(engine_);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto views = (*c)->object().getComponentsInChildren<ScrollRect>();
        for (auto v = views.rbegin(); v != views.rend(); ++v) {
            ScrollRect* s = *v;
            auto* rect = s->getComponent<UiRect>();
            UiRect* content = s->content.get();
            if (!s->isActiveAndEnabled() || !rect || !content || !rect->visible() ||
                !rect->screenRect(screen).contains(point))
                continue;
            const Rect view = rect->screenRect(screen), inner = content->screenRect(screen);
            // Content smaller than the view gives zero, and the checks below then skip the
            // division. With 400 pixels of overflow, one notch moves the position by 80 / 400 =
            // 0.2.
            const glm::vec2 overflow = glm::max(inner.size() - view.size(), glm::vec2(0.0f));
            if (s->vertical && overflow.y > 0.0f)
                s->verticalNormalizedPosition = std::clamp(
                    s->verticalNormalizedPosition + notchesUp * kWheelStepPixels / overflow.y, 0.0f, 1.0f);
            else if (s->horizontal && overflow.x > 0.0f)
                s->horizontalNormalizedPosition = std::clamp(
                    s->horizontalNormalizedPosition - notchesUp * kWheelStepPixels / overflow.x, 0.0f, 1.0f);
            s->applyPosition();
            return true;
        }
    }
    return false;
}

void UiPointer::runClicks() {
    // The queue is emptied before any handler runs, so a handler that changes it cannot disturb
    // this loop. Each handle is resolved just before its click, since an earlier click may have
    // removed the button.
    const auto clicks = std::move(clicks_);
    clicks_.clear();
    for (const Handle<Button>& h : clicks)
        if (Button* b = h.get()) b->click();
}

void UiPointer::updateHover(glm::vec2 screen) {
    hovered_ = mouseInside_ ? buttonAt(mouse_, screen) : nullptr;
}

// The order decides: disabled beats pressed, and pressed beats hovered. A held button keeps its
// pressed look even after the pointer slides off it.
ButtonLook UiPointer::lookOf(const Button& button) const {
    if (!button.interactable) return ButtonLook::Disabled;
    for (const auto& [pointer, h] : pressed_)
        if (h.get() == &button) return ButtonLook::Pressed;
    if (hovered_.get() == &button) return ButtonLook::Hovered;
    return ButtonLook::Normal;
}

}  // namespace vel::ui
