#pragma once
// A help picture in the lower right corner of the screen, shown at start and toggled with "h".
#include <string>

#include "platform/Component.h"

namespace vel {

class ShowTip : public Component {
    VEL_COMPONENT(ShowTip)
  public:
    std::string tip;  // picture name

    bool shown() const { return show_; }

    void onUpdate() override;
    void onGui() override;

  private:
    bool show_ = true;
};

}  // namespace vel
