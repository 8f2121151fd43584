/*
 * onStart() takes one of two paths, depending on whether an object tagged "Player" already exists.
 * Both remember the player in placed_ and tell the level controller about it, but only the
 * spawning path binds the camera and locks the pointer.
 */
#include "player/SpawnPlayerC.h"

#include "combat/StatusC.h"
#include "level/GameCntroller.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "player/ARPGcameraC.h"

namespace vel {

VEL_REFLECT(SpawnPlayerC) {
    r.field("player", &SpawnPlayerC::player);
}

void SpawnPlayerC::onStart() {
    Engine& e = engine();
    if (Object* present = e.findWithTag("Player")) {
        placed_ = present;
        tellLevelController(*present);
        auto* status = present->getComponent<StatusC>();
        // A player without a status, a spawn point name or a matching object in the scene stays
        // where it is.
        Object* point = status && !status->spawnPointName.empty() ? e.find(status->spawnPointName) : nullptr;
        if (point && !onLoadGame) {
            // Moving the root carries the whole hierarchy along, even if the tagged object is a
            // child.
            Transform& root = *present->transform().root();
            root.setPosition(point->transform().position());
            root.setRotation(point->transform().rotation());
        }
        // Stored after the move, so the record holds the new position.
        storePosition(*present);
        // The flag is static and counts for one start only; left set, it would suppress the next
        // move too.
        onLoadGame = false;
        // Removing the extra cameras needs the role-playing kit's shared camera, which this game lacks.
        return;
    }

    if (!player) return;
    Object* spawned = e.instantiate(*player, transform().position(), transform().rotation());
    if (!spawned) return;
    placed_ = spawned;
    tellLevelController(*spawned);

    Object* cam = e.findWithTag("MainCamera");
    mainCam = cam;
    if (!cam) return;  // set-up error: a gameplay scene has a main camera
    if (auto* follow = cam->getComponent<ARPGcameraC>()) follow->target = spawned;
    storePosition(*spawned);
    e.input().setPointerLocked(true);
    e.input().setPointerVisible(false);
}

void SpawnPlayerC::storePosition(const Object& p) {
    const glm::vec3 at = p.transform().position();
    ProgressStore& store = engine().store();
    store.setFloat("PlayerX", at.x);
    store.setFloat("PlayerY", at.y);
    store.setFloat("PlayerZ", at.z);
}

void SpawnPlayerC::tellLevelController(Object& p) {
    if (GameCntroller* level = GameCntroller::ins.get()) level->_MyPlayer = &p;
}

}  // namespace vel
