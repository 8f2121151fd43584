#pragma once
// A hazard that hurts the player: each time an object tagged "Player" enters its trigger volume,
// that object's character status takes `damage` (defence applies). No repeat while it stays inside.
#include "platform/Component.h"

namespace vel {

class DamageAreaC : public Component {
    VEL_COMPONENT(DamageAreaC)
  public:
    int damage = 50;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace vel
