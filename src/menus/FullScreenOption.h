#pragma once
// F5 switches the game between full screen at the display's resolution and a 1280 x 720 window.
// The mode is the platform's; nothing is stored.
#include "platform/Component.h"

namespace vel {

class FullScreenOption : public Component {
    VEL_COMPONENT(FullScreenOption)
  public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 720;

    void onUpdate() override;
};

}  // namespace vel
