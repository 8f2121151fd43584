/*
 * Switches one calendar highlight on or off by its position, after checking that position against
 * the list.
 */
#include "menus/UpdatedRewarded.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(UpdatedRewarded) {
    r.field("CurrentUpdateImag", &UpdatedRewarded::CurrentUpdateImag);
}

void UpdatedRewarded::BeforeClaim(int bb, bool yes) {
    if (bb < 0 || bb >= static_cast<int>(CurrentUpdateImag.size())) {
        Log::error("UpdatedRewarded on '" + object().name() + "' has no highlight for calendar day " +
                   std::to_string(bb + 1));
        return;
    }
    // A position in the list whose object is gone is skipped without a log.
    if (Object* highlight = CurrentUpdateImag[static_cast<size_t>(bb)].get()) highlight->setActive(yes);
}

}  // namespace vel
