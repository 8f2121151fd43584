/*
 * Copies damage and side from one carrier to another a single time, so the master has to be armed
 * before this object starts.
 */
#include "combat/BulletChildGetDamageC.h"

#include "combat/BulletStatusC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(BulletChildGetDamageC) {
    r.field("master", &BulletChildGetDamageC::master);
}

void BulletChildGetDamageC::onStart() {
    auto* own = getComponent<BulletStatusC>();
    const Object* m = master.get();
    const auto* from = m ? m->getComponent<BulletStatusC>() : nullptr;
    // With either carrier missing nothing is copied, and this attack keeps its own values.
    if (!own || !from) {
        Log::error("Attack '" + object().name() +
                   "' needs a BulletStatusC on itself and on its master to take over damage");
        return;
    }
    own->totalDamage = from->totalDamage;
    own->shooterTag = from->shooterTag;
}

}  // namespace vel
