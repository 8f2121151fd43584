#pragma once
// StartApp's SDK as this build has it: no ad network and no network traffic. Interstitials "load"
// at the next poll (or fail, or wait for a test to finish them), and every load and show is
// written down. Like the real SDK it holds each interstitial from load() until it has been shown or
// has failed. Game code must not use this class; it talks to StartAppService.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/StartAppService.h"

namespace vel {

struct Time;

enum class SimulatedLoad {
    LoadsNextPoll,  // the ad is ready at the next poll
    FailsNextPoll,  // the load fails at the next poll with the failure message
    Held,           // the load waits for finishLoad()
};

class SimulatedStartApp : public StartAppService {
  public:
    explicit SimulatedStartApp(const Time& time);
    ~SimulatedStartApp() override;

    std::shared_ptr<StartAppInterstitial> createInterstitial() override;
    void pollCallbacks() override;

    // ---- what tests and the overlay read and drive ----
    const std::vector<AdRequest>& requests() const;
    std::vector<AdRequest> requestsOf(AdRequestKind kind) const;
    int createdCount() const;

    // How later loads end; the message is what the failed handler receives.
    void setLoadOutcome(SimulatedLoad outcome, std::string failMessage = "No fill");
    // Ids of interstitials whose load waits (Held), oldest first.
    std::vector<int> heldLoads() const;
    // Ends a held load now: its loaded or failed handler runs inside this call. False if `adId`
    // is not waiting.
    bool finishLoad(int adId, bool loaded);
    // How many interstitials the SDK still holds (loading, or loaded and not yet shown).
    size_t heldByService() const;

    struct Core;  // shared with the interstitials it made

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace vel
