#pragma once
// The music of an area: when the area's level comes into play, the music that plays across the
// scenes ("MusicManager") switches to this area's tune. Its volume stays the level's to set, so
// the controls switch still silences it.
#include <string>

#include "platform/Component.h"

namespace vel {

class AreaMusic : public Component {
    VEL_COMPONENT(AreaMusic)
  public:
    std::string clip;  // the area's tune ("music_forest")

    void onEnable() override;
};

}  // namespace vel
