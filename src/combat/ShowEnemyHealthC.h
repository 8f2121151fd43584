#pragma once
// A health bar with the name of the last enemy its owner struck, centred at the top of the screen.
// The damage carrier calls GetHP after each hit by the owner's attacks; the bar stays up for
// `duration` seconds after the last hit and shows 0 once the enemy is gone.
//  - The bar measures health against the enemy's base maximum, so extra health can overfill it.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/gui/GuiStyle.h"

namespace vel {

class ShowEnemyHealthC : public Component {
    VEL_COMPONENT(ShowEnemyHealthC)
  public:
    std::string border;  // frame picture
    std::string hpBar;   // bar picture
    float duration = 7.0f;
    int borderWidth = 200;
    int borderHeigh = 26;
    int hpBarHeight = 20;
    float hpBarY = 28.0f;
    float barMultiply = 1.8f;  // pixels per percent
    GuiStyle textStyle;

    // Shows `mon` (its maximum health `mhealth`, its name `monName`) and restarts the time.
    void GetHP(int mhealth, Object* mon, const std::string& monName);

    bool showing() const { return show; }
    int shownHealth() const { return hp; }

    void onStart() override;
    void onUpdate() override;
    void onGui() override;

  private:
    std::string enemyName;
    bool show = false;
    float hpBarWidth = 0.0f;
    int maxHp = 0;
    int hp = 0;
    float wait = 0.0f;
    Handle<Object> target;
};

}  // namespace vel
