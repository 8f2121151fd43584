#pragma once
// The player's panel at the top left: health, mana and experience bars, the level number and the
// current/maximum texts, drawn from the player's character status on every GUI pass.
//  - The player is looked up once, at creation, unless the scene sets it; without one nothing is drawn.
//  - A full bar is barMultiply x 100 pixels wide.
#include <glm/vec2.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/gui/GuiStyle.h"

namespace vel {

class HealthBarC : public Component {
    VEL_COMPONENT(HealthBarC)
  public:
    std::string maxHpBar;  // frame picture behind the bars
    std::string hpBar;
    std::string mpBar;
    std::string expBar;
    glm::vec2 maxHpBarPosition{20, 20};
    glm::vec2 hpBarPosition{152, 48};
    glm::vec2 mpBarPosition{152, 71};
    glm::vec2 expBarPosition{152, 94};
    glm::vec2 levelPosition{24, 86};
    int maxHpBarWidth = 310;
    int maxHpBarHeigh = 115;
    int barHeight = 19;
    int expBarHeight = 8;
    GuiStyle textStyle;        // the level number
    GuiStyle hpTextStyle;      // the current/maximum texts
    float barMultiply = 1.6f;  // pixels per percent
    Handle<Object> player;

    void onCreate() override;
    void onGui() override;

  private:
    float hptext = 100.0f;  // width of the two text rectangles
};

}  // namespace vel
