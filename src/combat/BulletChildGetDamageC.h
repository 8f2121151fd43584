#pragma once
// A secondary attack object fed by a master attack: on its first activation its carrier takes the
// master carrier's total damage and side. Later changes to the master (a critical doubling) do
// not reach it; the shooter and the other settings stay its own.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class BulletChildGetDamageC : public Component {
    VEL_COMPONENT(BulletChildGetDamageC)
  public:
    Handle<Object> master;  // the attack object whose damage and side this one takes

    void onStart() override;
};

}  // namespace vel
