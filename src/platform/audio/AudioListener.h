#pragma once
// Where the game is heard from (usually on the main camera), and the overall volume.
#include "platform/Component.h"

namespace vel {

class AudioListener : public Component {
    VEL_COMPONENT(AudioListener)
  public:
    float volume = 1.0f;  // 0..1, applied over every source
    bool paused = false;

    // The first enabled listener on an active object; nullptr if none.
    static AudioListener* current(Engine& engine);
};

}  // namespace vel
