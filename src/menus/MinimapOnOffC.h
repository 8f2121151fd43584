#pragma once
// Shows or hides the minimap with the "m" key or an on-screen control. The minimap's visibility is
// the active state of its camera object; it is not stored, so a new scene starts as the scene says.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class MinimapOnOffC : public Component {
    VEL_COMPONENT(MinimapOnOffC)
  public:
    Handle<Object> minimapCam;  // the object carrying the minimap; empty: "m" does nothing

    // Flips minimapCam between active and inactive.
    void OnOffCamera();

    void onUpdate() override;
};

}  // namespace vel
