#pragma once
// Marks an object on the minimap with an icon. The mission display also shows a target kind's
// icon from here (the `icon` picture of the item on the kind's example object).
#include <glm/vec4.hpp>
#include <string>

#include "platform/Component.h"

namespace vel {

class MiniMapItem : public Component {
    VEL_COMPONENT(MiniMapItem)
  public:
    std::string icon;  // picture name
    glm::vec4 iconColor{1.0f};
    float size = 20.0f;   // icon size in reference pixels
    bool visible = true;  // hidden items stay registered but are not drawn

    void ShowItem() { visible = true; }
    void HideItem() { visible = false; }
};

}  // namespace vel
