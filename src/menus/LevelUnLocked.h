#pragma once
// Opens every level at once: stores the unlocked flag of each listed level button. The buttons
// read their flags when the level selection is shown, so their locks go the next time it opens.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class LevelUnLocked : public Component {
    VEL_COMPONENT(LevelUnLocked)
  public:
    std::vector<Handle<Object>> allLevels;  // the level buttons

    void UnLockAllevels();
};

}  // namespace vel
