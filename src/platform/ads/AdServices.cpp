/*
 * Makes one ad registry per engine, starts it with simulated services and passes the frame's poll
 * on to both of them.
 */
#include "platform/ads/AdServices.h"

#include "platform/Engine.h"
#include "platform/ads/SimulatedAdMediation.h"
#include "platform/ads/SimulatedStartApp.h"

namespace vel {

// The services get the engine's store and time when they are made, so the engine must have both
// ready by then.
AdServices::AdServices(Engine& engine)
    : mediation_(std::make_unique<SimulatedAdMediation>(engine.store(), engine.time())),
      startApp_(std::make_unique<SimulatedStartApp>(engine.time())) {}

AdServices::~AdServices() = default;

AdServices& AdServices::of(Engine& engine) {
    if (AdServices* existing = engine.system<AdServices>()) return *existing;
    return engine.addSystem(std::make_unique<AdServices>(engine));
}

void AdServices::setMediation(std::unique_ptr<AdMediationService> service) {
    // A null service is ignored, so mediation_ stays set and mediation() can dereference it
    // unchecked.
    if (service) mediation_ = std::move(service);
}

void AdServices::setStartApp(std::unique_ptr<StartAppService> service) {
    if (service) startApp_ = std::move(service);
}

void AdServices::beforeFrameStep(float) {
    // Mediation handlers run before StartApp's within the same frame.
    mediation_->pollCallbacks();
    startApp_->pollCallbacks();
}

}  // namespace vel
