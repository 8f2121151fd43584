#pragma once
// A text label on the UI.
#include <glm/vec4.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/ui/TextAnchor.h"

namespace vel {

class Text : public Component {
    VEL_COMPONENT(Text)
  public:
    std::string text;
    std::string font;   // empty: the game's default font
    int fontSize = 14;  // reference pixels, scaled with the canvas
    glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
};

}  // namespace vel
