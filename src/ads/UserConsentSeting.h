#pragma once
// The consent prompt: the one place that starts the ad-mediation service. With an answer stored
// (in this or an earlier run) it starts the service at once; otherwise it shows the consent dialog
// and starts the service once the user has answered, whichever the answer.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class UserConsentSeting : public Component {
    VEL_COMPONENT(UserConsentSeting)
  public:
    Handle<Object> consentPopUp;   // the consent dialog, inactive in the scene
    std::string privacyPolicyUrl;  // the privacy-policy page (http or https)

    void onStart() override;

    // The dialog's controls.
    void SetYesConsent();
    void SetNOConsent();
    void PrivacyPolice();

  private:
    void answer(bool accept);
    void startService();
};

}  // namespace vel
