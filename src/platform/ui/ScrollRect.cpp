/*
 * Slides a content element behind the view's rectangle according to two normalised positions. Each
 * late update works out the content's size, anchors, pivot and offset again, so values set on
 * those elsewhere last only until then. The offset on an axis that is switched off is kept.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/ReflectionBuilder.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiRect.h"

namespace vel {

VEL_REFLECT(ScrollRect) {
    r.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition)
        .field("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition);
}

void ScrollRect::applyPosition() {
    UiRect* c = content.get();
    UiRect* view = getComponent<UiRect>();
    if (!c || !view) return;
    verticalNormalizedPosition = std::clamp(verticalNormalizedPosition, 0.0f, 1.0f);
    horizontalNormalizedPosition = std::clamp(horizontalNormalizedPosition, 0.0f, 1.0f);
    // A grid sizes its content to what its cells need.
    glm::vec2 size = c->sizeDelta;
    if (auto* grid = c->getComponent<GridLayoutGroup>()) size = grid->preferredSize();
    // Content smaller than the view has zero overflow, so on a scrolling axis it rests at offset
    // 0.
    const glm::vec2 overflow = glm::max(size - view->sizeDelta, glm::vec2(0.0f));
    // The content hangs from the view's top left; scrolling moves it up and left.
    c->anchorMin = c->anchorMax = glm::vec2(0.0f);
    c->pivot = glm::vec2(0.0f);
    c->sizeDelta = size;
    glm::vec2 p = c->anchoredPosition;
    // With an overflow of 200, position 1 gives 0, 0.25 gives -150 and 0 gives -200.
    if (vertical) p.y = -overflow.y * (1.0f - verticalNormalizedPosition);
    if (horizontal) p.x = -overflow.x * horizontalNormalizedPosition;
    c->anchoredPosition = p;
}

}  // namespace vel
