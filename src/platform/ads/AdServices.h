#pragma once
// Where the game finds its ad services: one registry per engine, holding the ad-mediation service
// and StartApp's SDK. Both are the simulated services unless a backend installs real ones, which
// it can do without any change to the game's ad facade.
//  - AdServices::of(engine) makes the registry on first use. Make it at start-up (install) rather
//    than first inside a physics contact handler: the engine's system list may not grow while the
//    systems are being stepped.
//  - Once per frame, before the frame steps, both services deliver their finished ads' handlers.
#include <memory>

#include "platform/EngineSystem.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/StartAppService.h"

namespace vel {

class Engine;

class AdServices : public EngineSystem {
  public:
    explicit AdServices(Engine& engine);  // with the simulated services
    ~AdServices() override;

    // The engine's registry, made (with simulated services) on first use.
    static AdServices& of(Engine& engine);
    static AdServices& install(Engine& engine) { return of(engine); }

    AdMediationService& mediation() { return *mediation_; }
    StartAppService& startApp() { return *startApp_; }

    // Swaps in another service (a real SDK bridge, or a test double). Handlers the old service
    // still held are dropped with it.
    void setMediation(std::unique_ptr<AdMediationService> service);
    void setStartApp(std::unique_ptr<StartAppService> service);

    void beforeFrameStep(float deltaTime) override;
    bool holdsGameTime() const override { return mediation_->fullScreenAdShowing(); }

  private:
    std::unique_ptr<AdMediationService> mediation_;
    std::unique_ptr<StartAppService> startApp_;
};

}  // namespace vel
