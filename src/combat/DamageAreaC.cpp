/*
 * Applies a fixed damage directly to the status of a player who enters, without a damage carrier,
 * so no spread or critical roll takes part.
 */
#include "combat/DamageAreaC.h"

#include "combat/BulletStatusC.h"
#include "combat/StatusC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Collider.h"

namespace vel {

VEL_REFLECT(DamageAreaC) {
    r.field("damage", &DamageAreaC::damage);
}

void DamageAreaC::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (!o.compareTag("Player") || o.destroyRequested()) return;
    // The damage text that OnDamage returns is dropped, so no pop-up is spawned here.
    if (auto* status = o.getComponent<StatusC>())
        status->OnDamage(damage, static_cast<int>(Elementala::Normal));
    else
        Log::error("Damage area '" + object().name() + "' touched '" + o.name() +
                   "', a Player without StatusC");
}

}  // namespace vel
