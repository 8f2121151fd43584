#pragma once
// The floating damage number a hit leaves behind: drawn over the spot where it was spawned, it
// rises on screen and removes itself after `duration` seconds.
//  - The damage carrier writes `damage`, `critical` and the text colour right after spawning it.
//  - Nothing is drawn while there is no main camera or the spot is behind it.
#include <glm/vec3.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/gui/GuiStyle.h"

namespace vel {

class DamagePopupC : public Component {
    VEL_COMPONENT(DamagePopupC)
  public:
    static constexpr int kGlideStart = 50;
    static constexpr int kGlideStep = 2;
    static constexpr int kGlideSteps = 100;
    static constexpr float kGlideInterval = 0.03f;

    std::string damage;  // the text shown
    GuiStyle fontStyle;
    float duration = 0.5f;  // seconds until the pop-up removes itself
    bool critical = false;
    std::string criticalImage;  // picture of a critical hit; empty: the text "Critical!!"

    int currentGlide() const { return glide; }

    void onStart() override;
    void onGui() override;

  private:
    Routine Glide();

    glm::vec3 targetScreenPosition{0.0f};
    int glide = kGlideStart;
};

}  // namespace vel
