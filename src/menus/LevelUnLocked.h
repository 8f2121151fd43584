#pragma once
// Opens every level at once: stores the unlocked flag of each listed level button and takes its
// lock off the screen.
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
