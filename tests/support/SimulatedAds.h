#pragma once
// The simulated ad services of a test engine, for reading what the game asked for.
#include "platform/Engine.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/SimulatedAdMediation.h"
#include "platform/ads/SimulatedStartApp.h"

namespace vel::test {

inline SimulatedAdMediation& simulatedMediation(Engine& engine) {
    return dynamic_cast<SimulatedAdMediation&>(AdServices::of(engine).mediation());
}
inline SimulatedStartApp& simulatedStartApp(Engine& engine) {
    return dynamic_cast<SimulatedStartApp&>(AdServices::of(engine).startApp());
}

}  // namespace vel::test
