/*
 * Exposes CloseSelf by name, so that a button can be bound to it.
 */
#include "menus/PanelCloser.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(PanelCloser) {
    r.op("CloseSelf", &PanelCloser::CloseSelf);
}

}  // namespace vel
