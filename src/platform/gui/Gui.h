#pragma once
// Immediate-mode GUI drawing for a component's onGui: textures, plain rectangles and text labels
// in screen pixels (origin top left, y downward). Nothing is kept between passes; every pass
// draws from the current values.
//
//   void HealthBarC::onGui() {
//       Gui gui(*this);
//       gui.drawTexture({20, 20, 310, 115}, maxHpBar);
//       gui.label({24, 86, 50, 50}, std::to_string(level), textStyle);
//   }
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/gui/GuiStyle.h"
#include "platform/gui/Rect.h"

namespace vel {

class Component;
class Engine;
class GuiSystem;

class Gui {
  public:
    // Draws on behalf of `caller` (its object's name goes with each call).
    explicit Gui(Component& caller);
    explicit Gui(Engine& engine);

    // The picture stretched over `rect`, tinted. An empty name draws nothing but is still listed.
    void drawTexture(const Rect& rect, const std::string& texture, glm::vec4 tint = glm::vec4(1.0f));
    void drawRect(const Rect& rect, glm::vec4 color);
    void label(const Rect& rect, const std::string& text, const GuiStyle& style = GuiStyle{});

    // The window size in pixels, the same numbers as Screen's.
    glm::vec2 screenSize() const;

  private:
    Engine& engine_;
    GuiSystem& system_;
    std::string owner_;
};

}  // namespace vel
