#pragma once
// Lets a window's own button put the window away (the greeting panel of the main menu).
#include "platform/Component.h"

namespace vel {

class PanelCloser : public Component {
    VEL_COMPONENT(PanelCloser)
  public:
    void CloseSelf() { object().setActive(false); }
};

}  // namespace vel
