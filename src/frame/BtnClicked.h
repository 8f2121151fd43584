#pragma once
// A level button of the level selection: unlocks the level the player has reached, shows the
// lock while its level is locked, and starts its level through the loading screen.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class BtnClicked : public Component {
    VEL_COMPONENT(BtnClicked)
  public:
    int levelNumber = 0;
    Handle<Object> Level_locked;

    void Play();
    void DelayPlay();
    // Shows or hides the lock from the stored flag; the unlock-all reward calls it at once.
    void ShowLock();
    void onStart() override;

  private:
    std::string _SaveLevelName = "Levels";
    std::string myLevelName;
};

}  // namespace vel
