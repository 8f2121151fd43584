#pragma once
// The chosen animal's statistics tier and the player's health bar. 2.5 seconds after the level
// starts the tier of the stored "PlayerIndex" is written into the character status on the same
// object (until then the animal plays with the template's statistics); every frame the health bar
// shows health / maxHealth.
//  - The fields are written directly; the status's totals follow only at its next CalculateStatus.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Image;

class TigerHealth : public Component {
    VEL_COMPONENT(TigerHealth)
  public:
    static constexpr float kTierDelay = 2.5f;
    static constexpr int kTierCount = 6;

    Handle<Image> PlayerHealthBar;

    // Applies the tier of the stored "PlayerIndex"; any index outside 0..5 leaves the status alone.
    void PlayerAdder();
    // One tier: atk, def, matk = atk + 1, mdef = def + 2, health and maxHealth.
    void MaxValues(int atkn, int DefN, int HealthN);

    void onStart() override;
    void onUpdate() override;
};

}  // namespace vel
