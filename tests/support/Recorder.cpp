/*
 * Registers two fields and Ping with reflection under the names given as strings.
 */
#include "support/Recorder.h"

#include "platform/ReflectionBuilder.h"

namespace vel::test {

VEL_REFLECT(Recorder) {
    r.field("label", &Recorder::label);
    r.field("recordFrameHooks", &Recorder::recordFrameHooks);
    r.op("Ping", &Recorder::Ping);
}

}  // namespace vel::test
