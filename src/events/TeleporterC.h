#pragma once
// A trigger volume that takes the player to another scene and tells the player's status which
// spawn point to use there.
#include <string>

#include "platform/Component.h"

namespace vel {

class TeleporterC : public Component {
    VEL_COMPONENT(TeleporterC)
  public:
    std::string teleportToMap = "Level1";
    std::string spawnPointName = "PlayerSpawn1";
    bool allowMountEnter = true;  // false: a busy player (freezePlayer, e.g. mounted) is ignored

    // Removes mounts and loads the target scene.
    void ChangeMap();

    void onTriggerEnter(Collider& other) override;
};

}  // namespace vel
