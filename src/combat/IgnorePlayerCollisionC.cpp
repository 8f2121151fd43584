/*
 * Works through a routine that onStart launches: it sleeps, looks up both colliders and hands the
 * pair to the physics world.
 */
#include "combat/IgnorePlayerCollisionC.h"

#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace vel {

VEL_REFLECT(IgnorePlayerCollisionC) {}

void IgnorePlayerCollisionC::onStart() {
    startRoutine(IgnoreLater());
}

Routine IgnorePlayerCollisionC::IgnoreLater() {
    co_await wait(kDelay);
    // Read after the wait, so a main player registered during the delay is still found.
    Object* player = GlobalConditionC::mainPlayer.get();
    if (!player) co_return;
    Collider* theirs = player->getComponent<Collider>();
    Collider* ours = getComponent<Collider>();
    if (theirs && ours) PhysicsWorld::of(engine()).ignoreCollision(*theirs, *ours);
}

}  // namespace vel
