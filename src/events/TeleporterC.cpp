/*
 * Reacts to a tagged player entering its volume by storing a spawn point name in the player's
 * StatusC and then loading another scene.
 */
#include "events/TeleporterC.h"

#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Collider.h"

namespace vel {

VEL_REFLECT(TeleporterC) {
    r.field("teleportToMap", &TeleporterC::teleportToMap)
        .field("spawnPointName", &TeleporterC::spawnPointName)
        .field("allowMountEnter", &TeleporterC::allowMountEnter);
    r.op("ChangeMap", &TeleporterC::ChangeMap);
}

void TeleporterC::onTriggerEnter(Collider& other) {
    Object& who = other.object();
    if (!who.compareTag("Player")) return;
    if (!allowMountEnter && GlobalConditionC::freezePlayer) return;
    auto* status = who.getComponent<StatusC>();
    if (!status) status = who.getComponentInParent<StatusC>();
    // Without a StatusC there is nowhere to store the spawn point, so no travel happens.
    if (!status) return;
    // Written before ChangeMap so the name is already in place when the load is requested.
    status->spawnPointName = spawnPointName;
    ChangeMap();
}

void TeleporterC::ChangeMap() {
    for (Object* mount : engine().findAllWithTag("Mount")) mount->sendMessage("DestroySelf");
    engine().loadScene(teleportToMap);
}

}  // namespace vel
