#pragma once
// A screen of the menus that a control opens and closes (the animal shop, the free-score window):
// its object shows, or its canvas is enabled, while it is open. The objects listed in
// hideWhileOpen are hidden meanwhile and shown again on close.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class MenuScreen : public Component {
    VEL_COMPONENT(MenuScreen)
  public:
    std::vector<Handle<Object>> hideWhileOpen;

    void Open();
    void Close();

  private:
    void setOpen(bool open);
};

}  // namespace vel
