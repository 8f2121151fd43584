#pragma once
// The gameplay scene's side of the player animal's controls. The animal is spawned from a
// template, which cannot name the scene's HUD, so this component (on the controls' object under
// the HUD canvas) joins the two:
//  - its operations Jumping, Attack1Func, Attack2Func and BoostUp are what the on-screen buttons
//    are bound to; each passes the press on to the registered animal controller;
//  - the named buttons "Jump", "Attack1" and "Attack2" (keys and pad) press them too, but only
//    while the controls' canvas is shown, as the on-screen buttons are; the named button "Boost"
//    boosts while it is held;
//  - it lends the boost meter, the boost button and the health bar to the animal when its
//    controller and tier statistics have none of their own.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Button;
class Image;
class MyEagelController;

class PlayerControlsC : public Component {
    VEL_COMPONENT(PlayerControlsC)
  public:
    Handle<Image> BoosterBar;
    Handle<Button> btnBooster;
    Handle<Image> PlayerHealthBar;

    void Jumping();
    void Attack1Func();
    void Attack2Func();
    void BoostUp();

    void onUpdate() override;

  private:
    // The registered controller, with the HUD handed to it when it is new.
    MyEagelController* controller();
    bool shown() const;

    Handle<MyEagelController> bound_;
    bool heldBoost_ = false;  // the boost button was held (with the controls shown) last frame
};

}  // namespace vel
