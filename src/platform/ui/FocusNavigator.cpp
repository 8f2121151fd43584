/*
 * Lets keys or a pad work the UI through one focused button. beforeFrameStep() reads the menu
 * inputs, rebuilds the candidate list, replaces a focus that has dropped out of it, and then
 * closes, presses or moves. Candidates are checked with Button::at(), so the focus obeys the same
 * covering rules as the pointer.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>

#include "platform/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace vel {

namespace {

constexpr float kShadeShare = 0.9f;      // a button this share of the screen is a shade
constexpr float kSidewaysWeight = 2.0f;  // how much a sideways offset counts against a candidate

// The button must have a UiRect; candidates() guarantees that for the buttons nearest() passes in.
glm::vec2 centreOf(const Button& b, glm::vec2 screen) {
    return b.getComponent<UiRect>()->screenRect(screen).center();
}

}  // namespace

// The navigator is created on first use and then owned by the engine.
FocusNavigator& FocusNavigator::of(Engine& engine) {
    if (auto* n = engine.system<FocusNavigator>()) return *n;
    return engine.addSystem(std::make_unique<FocusNavigator>(engine));
}

bool FocusNavigator::isCloseButtonName(const std::string& name) {
    // The whole name must match, including case.
    for (const char* n : {"Close", "CloseButton", "CloseWindow", "No"})
        if (name == n) return true;
    return false;
}

std::vector<Button*> FocusNavigator::candidates() const {
    const glm::vec2 screen = Screen::of(engine_).size();
    const auto canvases = Canvas::drawOrder(engine_);
    std::vector<std::pair<long, Button*>> ranked;
    long order = 0;
    for (Button* b : engine_.findComponents<Button>()) {
        // Counted before any filtering, so each button has its own number within the engine's
        // order.
        ++order;
        const UiRect* rect = b->getComponent<UiRect>();
        if (!b->interactable || !b->focusable || !b->isActiveAndEnabled() || !rect || !rect->visible())
            continue;
        const Rect r = rect->screenRect(screen);
        if (r.width <= 0.0f || r.height <= 0.0f) continue;
        // On a 1280x720 screen this drops buttons of about 1152x648 and up. Both sides must be
        // that large, so a full-width but low bar stays.
        if (r.width >= screen.x * kShadeShare && r.height >= screen.y * kShadeShare) continue;
        const glm::vec2 c = r.center();
        if (c.x < 0.0f || c.y < 0.0f || c.x >= screen.x || c.y >= screen.y) continue;
        // Drops a button whose centre is covered by something else or scrolled out of view.
        if (Button::at(engine_, c, screen) != b) continue;
        const Canvas* root = Canvas::rootOf(b->object());
        const long layer =
            static_cast<long>(std::find(canvases.begin(), canvases.end(), root) - canvases.begin());
        // Higher layers get lower ranks: the third button on layer 2 ranks -199997, ahead of any
        // on layer 1. This holds while there are fewer than 100000 buttons.
        ranked.push_back({-layer * 100000 + order, b});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Button*> out;
    for (const auto& [rank, b] : ranked) out.push_back(b);
    return out;
}

// Needs a focused button and a `dir` of length 1; y grows downwards.
Button* FocusNavigator::nearest(const std::vector<Button*>& from, glm::vec2 dir) const {
    const glm::vec2 screen = Screen::of(engine_).size();
    const glm::vec2 here = centreOf(*focused_, screen);
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* b : from) {
        if (b == focused_.get()) continue;
        const glm::vec2 v = centreOf(*b, screen) - here;
        const float along = glm::dot(v, dir);
        // Skips buttons behind, level with, or within a pixel of the focus in this direction.
        if (along <= 1.0f) continue;
        const float sideways = std::abs(v.x * dir.y - v.y * dir.x);
        // Going right, a button 100 pixels along and 50 off the line scores 200 and loses to one
        // 150 straight ahead. On a tie the earlier candidate stays.
        const float score = along + sideways * kSidewaysWeight;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    return best;
}

void FocusNavigator::beforeFrameStep(float) {
    Input& input = engine_.input();
    if (held_) {
        input.consume("Escape");
        return;
    }
    if (input.pointerLocked()) {
        showing_ = false;
        return;
    }
    const bool up = input.pressed("UiUp"), down = input.pressed("UiDown");
    const bool left = input.pressed("UiLeft"), right = input.pressed("UiRight");
    const bool submit = input.pressed("UiSubmit"), back = input.pressed("UiBack");
    // With no menu key and the focus hidden, the costly candidate search is skipped.
    if (!(up || down || left || right || submit || back) && !showing_) return;

    const std::vector<Button*> buttons = candidates();
    // Done before any action, so a press never reaches a button that can no longer take the focus.
    if (std::find(buttons.begin(), buttons.end(), focused_.get()) == buttons.end())
        focused_ = buttons.empty() ? nullptr : buttons.front();
    if (!focused_) return;
    if (!(up || down || left || right || submit || back)) return;
    const bool wasShowing = showing_;
    showing_ = true;

    if (back) {
        // Candidates come topmost canvas first, so the uppermost close button wins. If there is
        // none, Escape is not consumed.
        for (Button* b : buttons)
            if (isCloseButtonName(b->object().name())) {
                b->click();
                input.consume("Escape");
                return;
            }
        return;
    }
    // Submit presses at once even if the focus was hidden; only direction keys spend their first
    // press on showing it.
    if (submit) {
        if (Button* b = focused_.get()) b->click();
        return;
    }
    if (!wasShowing) return;  // the first key only shows where the focus is
    const glm::vec2 dir = up     ? glm::vec2(0, -1)
                          : down ? glm::vec2(0, 1)
                          : left ? glm::vec2(-1, 0)
                                 : glm::vec2(1, 0);
    // With no button that way the focus stays put.
    if (Button* next = nearest(buttons, dir)) focused_ = next;
}

}  // namespace vel
