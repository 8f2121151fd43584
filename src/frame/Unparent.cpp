/*
 * Moves its object to the root in place, asks to keep it across loads, then checks the player
 * handle every update.
 */
#include "frame/Unparent.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(Unparent) {
    r.field("player", &Unparent::player);
}

void Unparent::onStart() {
    transform().setParent(nullptr, /*keepWorld=*/true);
    if (!player) player = engine().findWithTag("Player");
    engine().keepAcrossLoads(&object());
}

void Unparent::onUpdate() {
    if (!player) engine().destroy(&object());
}

}  // namespace vel
