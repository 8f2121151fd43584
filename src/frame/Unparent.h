#pragma once
// Detaches its object, keeps it across scene loads, and removes it once the player is gone.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Unparent : public Component {
    VEL_COMPONENT(Unparent)
  public:
    Handle<Object> player;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace vel
