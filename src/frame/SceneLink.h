#pragma once
// A way out of a menu screen: its Go operation (bound to a button) loads another scene, and the
// Escape key (or the pad's back button, which presses the same name) does the same when
// `onEscape` is set, so the player is never stuck on a screen without a way back.
#include <string>

#include "platform/Component.h"

namespace vel {

class SceneLink : public Component {
    VEL_COMPONENT(SceneLink)
  public:
    std::string scene;      // the scene catalogue's name ("MainMenu")
    bool onEscape = false;  // Escape goes there too

    void Go();
    void onUpdate() override;
};

}  // namespace vel
