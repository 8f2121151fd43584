#pragma once
// A prop that goes off when the player runs into it: it plays its sound, shows its first child
// (the blast effect) and hides its own mesh. It deals no damage.
#include "platform/Component.h"

namespace vel {

class Explosion : public Component {
    VEL_COMPONENT(Explosion)
  public:
    // Switches the whole object off (for an animation event or a button; no code calls it).
    void Disable();

    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace vel
