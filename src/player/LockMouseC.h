#pragma once
// Locks the mouse pointer and hides it when it first becomes active.
#include "platform/Component.h"

namespace vel {

class LockMouseC : public Component {
    VEL_COMPONENT(LockMouseC)
  public:
    void onStart() override;
};

}  // namespace vel
