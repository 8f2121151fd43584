#pragma once
// Tells the player their animal has grown: when the character status on its object reaches a new
// level, a "Level N!" pop-up rises over the animal and a fanfare plays once.
#include <string>

#include "platform/Component.h"
#include "platform/scene/Template.h"

namespace vel {

class LevelUpCue : public Component {
    VEL_COMPONENT(LevelUpCue)
  public:
    TemplateRef popup;              // spawned over the animal; its DamagePopupC shows the text
    std::string sound = "levelup";  // played once on the object's sound source, if it has one
    float height = 2.2f;            // how far above the animal the pop-up starts

    void onStart() override;
    void onUpdate() override;

  private:
    int shownLevel_ = 0;
};

}  // namespace vel
