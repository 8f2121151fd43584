#pragma once
// Keeps its object alive across scene loads.
#include "platform/Component.h"

namespace vel {

class DontDestroyOnloadC : public Component {
    VEL_COMPONENT(DontDestroyOnloadC)
  public:
    void onCreate() override;
};

}  // namespace vel
