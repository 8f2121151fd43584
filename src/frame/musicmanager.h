#pragma once
// Keeps the menu music playing across scene loads (the level finds it as "MusicManager").
#include "platform/Component.h"

namespace vel {

class musicmanager : public Component {
    VEL_COMPONENT(musicmanager)
  public:
    void onStart() override;
};

}  // namespace vel
