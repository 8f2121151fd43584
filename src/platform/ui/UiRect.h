#pragma once
// Where a UI element sits inside its parent element (or the whole screen for a canvas's direct
// children). All in the UI's own top-left convention: (0, 0) is the parent's top left, y grows
// downward. Offsets are reference pixels, multiplied by the canvas's scale factor.
//
//   anchorMin/anchorMax  the part of the parent the element is tied to, 0..1 on each axis;
//                        equal anchors tie it to a point, apart they stretch it
//   pivot                the element's own reference point, 0..1 (0.5, 0.5 is its centre)
//   anchoredPosition     the pivot's offset from the anchor point
//   sizeDelta            the size added to the anchored span (the size, for point anchors)
//   scale                shrinks or grows the element and everything below it about its pivot
#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/gui/Rect.h"

namespace vel {

class UiRect : public Component {
    VEL_COMPONENT(UiRect)
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 scale{1.0f, 1.0f};

    // The element's rectangle in screen pixels for a window of `screenSize`.
    Rect screenRect(glm::vec2 screenSize) const;
    // The same for the engine's current screen.
    Rect screenRect() const;
    // Shown: active, and every canvas above it enabled.
    bool visible() const;

  private:
    struct Layout {
        Rect rect;
        glm::vec2 pixelsPerUnit;  // screen pixels per reference pixel here (canvas scale times scales above)
    };
    Layout layout(glm::vec2 screenSize) const;
};

}  // namespace vel
