#pragma once
// A scroll view: shows part of its `content` element through its own rectangle. The normalised
// positions say which part: vertically 1 is the top of the content and 0 its bottom,
// horizontally 0 is the left edge and 1 the right. Applied after the frame steps.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class UiRect;

class ScrollRect : public Component {
    VEL_COMPONENT(ScrollRect)
  public:
    Handle<UiRect> content;
    bool horizontal = false;
    bool vertical = true;
    float verticalNormalizedPosition = 1.0f;
    float horizontalNormalizedPosition = 0.0f;

    // Moves the content to the normalised positions (held within 0..1).
    void applyPosition();
    void onLateUpdate() override { applyPosition(); }
};

}  // namespace vel
