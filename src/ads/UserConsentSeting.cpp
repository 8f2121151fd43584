/*
 * Starts the ad-mediation service once consent is known: at scene start from a stored answer, or
 * later from the dialog's yes and no controls, which both go through answer(). Both routes end in
 * startService(). Until an answer exists, nothing here initializes the service.
 */
#include "ads/UserConsentSeting.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/UrlOpener.h"
#include "platform/ads/AdServices.h"

namespace vel {

VEL_REFLECT(UserConsentSeting) {
    r.field("consentPopUp", &UserConsentSeting::consentPopUp)
        .field("privacyPolicyUrl", &UserConsentSeting::privacyPolicyUrl);
    r.op("SetYesConsent", &UserConsentSeting::SetYesConsent)
        .op("SetNOConsent", &UserConsentSeting::SetNOConsent)
        .op("PrivacyPolice", &UserConsentSeting::PrivacyPolice);
}

void UserConsentSeting::onStart() {
    if (AdServices::of(engine()).mediation().userConsentWasSet()) {
        startService();
        return;
    }
    if (!consentPopUp) {
        // Without the dialog nobody can answer, so the service stays off rather than guess consent.
        Log::error("UserConsentSeting on '" + object().name() +
                   "': consentPopUp is not set, so consent cannot be asked and ads stay off");
        return;
    }
    consentPopUp->setActive(true);
}

void UserConsentSeting::SetYesConsent() {
    answer(true);
}
void UserConsentSeting::SetNOConsent() {
    answer(false);
}

void UserConsentSeting::answer(bool accept) {
    // The answer is handed over before the service starts, so initialization comes after the
    // choice, for a refusal as well as for an acceptance.
    AdServices::of(engine()).mediation().setUserConsent(accept);
    startService();
    if (consentPopUp) consentPopUp->setActive(false);
}

void UserConsentSeting::startService() {
    // The menu scene that holds the prompt is entered again later in a run; the service is started once.
    AdMediationService& ads = AdServices::of(engine()).mediation();
    if (!ads.isInitialized()) ads.initialize();
}

void UserConsentSeting::PrivacyPolice() {
    if (privacyPolicyUrl.rfind("http://", 0) != 0 && privacyPolicyUrl.rfind("https://", 0) != 0) {
        Log::error("UserConsentSeting on '" + object().name() + "': privacyPolicyUrl '" + privacyPolicyUrl +
                   "' is not a web address (http or https)");
        return;
    }
    UrlOpener::of(engine()).open(privacyPolicyUrl);
}

}  // namespace vel
