/*
 * Registers ContactLog's two destroy switches with the reflection system under their own names.
 */
#include "PhysicsTestKit.h"

#include "platform/ReflectionBuilder.h"

namespace vel::test {

VEL_REFLECT(ContactLog) {
    r.field("destroyOther", &ContactLog::destroyOther);
    r.field("immediately", &ContactLog::immediately);
}

}  // namespace vel::test
