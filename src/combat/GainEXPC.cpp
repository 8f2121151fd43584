/*
 * Finds the player by tag and passes the grant to its StatusC, which may raise several levels
 * within the call.
 */
#include "combat/GainEXPC.h"

#include "combat/StatusC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(GainEXPC) {
    r.field("expGain", &GainEXPC::expGain);
}

void GainEXPC::onStart() {
    player = engine().findWithTag("Player");
    if (Object* p = player.get())
        if (auto* status = p->getComponent<StatusC>()) status->gainEXP(expGain);
}

}  // namespace vel
