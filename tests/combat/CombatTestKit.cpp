/*
 * Registers FlinchLog's handler so a "Flinch" message sent by name reaches it.
 */
#include "CombatTestKit.h"

#include "platform/ReflectionBuilder.h"

namespace vel::test {

VEL_REFLECT(FlinchLog) {
    r.op("Flinch", &FlinchLog::Flinch);
}

}  // namespace vel::test
