#pragma once
// Brings a monster back: when its object first becomes active it picks one of the level's spawn
// points at random, waits `delay` seconds, spawns a copy of `enemy` up to `randomPoint` units in
// +x and +z from that point, and then removes its own object.
//  - The copy carries exactly the template's name, so it counts as the same kind.
//  - Removed or deactivated while it waits, it spawns nothing.
//  - With no spawn point it spawns nothing and is gone after `delay` + 1 s.
#include <string>

#include "platform/Component.h"
#include "platform/scene/Template.h"

namespace vel {

class RespawnMonsterC : public Component {
    VEL_COMPONENT(RespawnMonsterC)
  public:
    static constexpr float kCleanUpDelay = 1.0f;

    TemplateRef enemy;
    std::string pointName = "SpawnPoint";  // tag of the spawn points
    float delay = 3.0f;
    float randomPoint = 10.0f;  // largest offset added to the point's x and z

    Object* spawned() const { return monster.get(); }

    void onStart() override;

  private:
    Routine Delay();

    Handle<Object> monster;
};

}  // namespace vel
