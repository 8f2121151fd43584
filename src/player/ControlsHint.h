#pragma once
// A line on a panel that tells the player the keys, named as the player's own keyboard layout
// prints them and following any keys they chose in the settings ("W/S move, A/D turn, ...").
// Sits on an object with a Text, which it rewrites every frame it is shown.
#include <string>

#include "platform/Component.h"

namespace vel {

class KeyBindings;

class ControlsHint : public Component {
    VEL_COMPONENT(ControlsHint)
  public:
    // The hint for `keys`: each action with its first key.
    static std::string describe(const KeyBindings& keys);

    void onUpdate() override;
};

}  // namespace vel
