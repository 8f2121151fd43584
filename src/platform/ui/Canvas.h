#pragma once
// The root of a piece of on-screen UI. Its UI elements are the objects below it; disabling the
// canvas hides them all (and their buttons stop taking clicks). Layout offsets are reference
// pixels at `referenceResolution` and scale with the window.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/Component.h"

namespace vel {

class Canvas : public Component {
    VEL_COMPONENT(Canvas)
  public:
    int sortingOrder = 0;  // higher canvases draw on top
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0: scale with the window's width, 1: with its height; between: a blend of both.
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference pixel for a window of `screenSize`, times the player's UI size.
    float scaleFactor(glm::vec2 screenSize) const;
    // The player's text and UI size (1 = as designed), set from the settings.
    static void setUserScale(float scale);
    static float userScale() { return userScale_; }
    // Enabled, active, and not inside a disabled canvas.
    bool visible() const;
    // The outermost canvas above `object` (or on it); nullptr when there is none.
    static Canvas* rootOf(const Object& object);
    // Visible root canvases in drawing order: increasing sortingOrder, then scene order.
    static std::vector<Canvas*> drawOrder(Engine& engine);

  private:
    static inline float userScale_ = 1.0f;
};

}  // namespace vel
