#pragma once
// Places the player animal when a gameplay scene starts: spawns the player template at the
// spawner (unless a "Player" is already there), binds the follow camera to it, records its
// position under "PlayerX", "PlayerY", "PlayerZ" and locks the mouse pointer. A player carried
// over from an earlier scene is moved to its status's spawn point instead.
//  - The level controller's _MyPlayer is pointed at the player in both cases, since the scene
//    cannot name an object that only exists once it is spawned.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/scene/Template.h"

namespace vel {

class SpawnPlayerC : public Component {
    VEL_COMPONENT(SpawnPlayerC)
  public:
    // Set by a load-game path: leave an already present player where it is.
    static inline bool onLoadGame = false;

    TemplateRef player;

    // The player this spawner placed or found; empty until it first became active.
    Object* placedPlayer() const { return placed_.get(); }

    void onStart() override;

  private:
    void storePosition(const Object& p);
    void tellLevelController(Object& p);

    Handle<Object> mainCam;
    Handle<Object> placed_;
};

}  // namespace vel
