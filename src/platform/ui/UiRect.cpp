/*
 * Turns an element's anchors, pivot, offset and size into a screen rectangle. layout() recurses to
 * the nearest UiRect above, and each level hands down its rectangle with the pixels one reference
 * unit covers there, so scales multiply on the way down. Nothing is cached: each query walks the
 * ancestors again.
 */
#include "platform/ui/UiRect.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace vel {

VEL_REFLECT(UiRect) {
    r.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("scale", &UiRect::scale);
}

UiRect::Layout UiRect::layout(glm::vec2 screen) const {
    Canvas* root = Canvas::rootOf(object());
    // Without a root canvas, a default-constructed one supplies the scale factor.
    const float canvasScale = root ? root->scaleFactor(screen) : Canvas().scaleFactor(screen);
    // The root canvas covers the whole screen, whatever its own rectangle says.
    if (root && &root->object() == &object())
        return {{0.0f, 0.0f, screen.x, screen.y}, glm::vec2(canvasScale)};

    // The parent element: the nearest UiRect above, or the screen once the root canvas is reached.
    Layout parent{{0.0f, 0.0f, screen.x, screen.y}, glm::vec2(canvasScale)};
    for (Object* o = object().parent(); o; o = o->parent()) {
        if (root && &root->object() == o) break;
        if (auto* p = o->getComponent<UiRect>()) {
            parent = p->layout(screen);
            break;
        }
    }

    const Rect& p = parent.rect;
    const glm::vec2 k = parent.pixelsPerUnit;
    const glm::vec2 anchor0{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const glm::vec2 anchor1{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    const glm::vec2 span = anchor1 - anchor0;
    // Example: a 200 by 100 parent at the origin, k 2, anchors and pivot 0.5, sizeDelta (40, 20),
    // no offset and scale 1 give size (80, 40), pivot point (100, 50) and top left (60, 30).
    const glm::vec2 size = (span + sizeDelta * k) * scale;
    const glm::vec2 pivotPoint = anchor0 + span * pivot + anchoredPosition * k;
    const glm::vec2 topLeft = pivotPoint - pivot * size;
    return {{topLeft.x, topLeft.y, size.x, size.y}, k * scale};
}

Rect UiRect::screenRect(glm::vec2 screenSize) const {
    return layout(screenSize).rect;
}

Rect UiRect::screenRect() const {
    return screenRect(Screen::of(engine()).size());
}

bool UiRect::visible() const {
    if (!object().activeInHierarchy()) return false;
    // Canvases on the element itself count as well as those above it.
    for (const Object* o = &object(); o; o = o->parent())
        for (Canvas* c : o->getComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

}  // namespace vel
