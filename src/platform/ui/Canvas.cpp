/*
 * Works out how large the UI is drawn, which canvases are shown and in what order. The scale comes
 * from the window size and one user scale shared by all canvases. drawOrder() relies on rootOf()
 * and visible(), so a nested canvas gets no entry of its own.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(Canvas) {
    r.field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("clickSound", &Canvas::clickSound);
}

float Canvas::scaleFactor(glm::vec2 screen) const {
    // A zero size would break the division or the logarithm below, so only the user scale applies.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return userScale_;
    // Blend in log space so that a window twice as wide and half as high keeps the scale at 1.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1280x720 reference, a 2560x720 window and a match of 0.5, logW is 1 and logH is 0,
    // giving 2^0.5, about 1.41.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m) * userScale_;
}

void Canvas::setUserScale(float scale) {
    userScale_ = std::clamp(scale, 0.5f, 2.0f);
}

bool Canvas::visible() const {
    if (!isActiveAndEnabled()) return false;
    // A canvas's own enabled state says nothing about canvases above it, so those are checked
    // separately.
    for (Object* o = object().parent(); o; o = o->parent())
        for (Canvas* c : o->getComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootOf(const Object& object) {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas; each higher one replaces it, which leaves the
    // outermost.
    for (const Object* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

std::vector<Canvas*> Canvas::drawOrder(Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : engine.enabledComponents<Canvas>())
        if (rootOf(c->object()) == c && c->visible()) out.push_back(c);
    // The sort must be stable so that canvases with equal sortingOrder keep the order the engine
    // listed them in.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace vel
