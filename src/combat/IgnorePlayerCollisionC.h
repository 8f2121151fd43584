#pragma once
// Stops contacts between this object's collider and the registered main player's, 0.2 seconds
// after it first becomes active (so a spawned prop does not knock the player about). Without a
// registered main player by then it does nothing, and it does not try again.
#include "platform/Component.h"

namespace vel {

class IgnorePlayerCollisionC : public Component {
    VEL_COMPONENT(IgnorePlayerCollisionC)
  public:
    static constexpr float kDelay = 0.2f;

    void onStart() override;

  private:
    Routine IgnoreLater();
};

}  // namespace vel
