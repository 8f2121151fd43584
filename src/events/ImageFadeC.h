#pragma once
// Fades a picture's colour from one colour to another over a time; what the event step that fades
// an image adds to it. A new fade on the same picture starts over from its own first colour.
#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace vel {

class ImageFadeC : public Component {
    VEL_COMPONENT(ImageFadeC)
  public:
    glm::vec4 from{1.0f};
    glm::vec4 to{0.0f, 0.0f, 0.0f, 1.0f};
    float duration = 1.0f;  // seconds; 0 or less: the last colour at once

    // Starts (or restarts) the fade.
    void Fade(glm::vec4 fromColor, glm::vec4 toColor, float seconds);
    bool fading() const { return fading_; }

    void onUpdate() override;

  private:
    void apply(float k);
    float elapsed_ = 0.0f;
    bool fading_ = false;
};

}  // namespace vel
