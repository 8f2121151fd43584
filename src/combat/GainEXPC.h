#pragma once
// Grants the player `expGain` experience once, when its object first becomes active (a pick-up,
// a finished event). Does nothing while there is no object tagged "Player".
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class GainEXPC : public Component {
    VEL_COMPONENT(GainEXPC)
  public:
    int expGain = 20;

    void onStart() override;

  private:
    Handle<Object> player;
};

}  // namespace vel
