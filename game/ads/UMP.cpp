/*
 * Walks the consent flow as a chain of callbacks: the information update leads to a form load, the
 * load to showing the form, and its dismissal to another load. The chain goes round while the
 * consent status is Required and otherwise ends with the last loaded form kept. An error at any
 * step is logged and ends it. The callbacks hold an engine::Ref and do nothing once the component
 * is gone.
 */
#include "game/ads/UMP.h"

#include "engine/core/Log.h"

void UMP::Start() {
    engine::ConsentDebugSettings debug;
    debug.debugGeography = engine::DebugGeography::EEA;
    debug.testDeviceHashedIds = {kTestDeviceHashedId};
    engine::ConsentRequestParameters request;
    request.debugSettings = debug;
    request.tagForUnderAgeOfConsent = false;
    engine::Ref<UMP> self(this);
    engine::ConsentSdk::Get().Update(request, [self](std::optional<engine::FormError> error) {
        if (UMP* u = self.get()) u->OnConsentInfoUpdated(std::move(error));
    });
}

void UMP::OnConsentInfoUpdated(std::optional<engine::FormError> error) {
    if (error) {
        engine::Log::Error("Consent information update failed: {0}", error->message);
        return;
    }
    if (engine::ConsentSdk::Get().IsConsentFormAvailable()) LoadConsentForm();
}

void UMP::LoadConsentForm() {
    engine::Ref<UMP> self(this);
    engine::ConsentForm::Load(
        [self](std::shared_ptr<engine::ConsentForm> form, std::optional<engine::FormError> error) {
            if (UMP* u = self.get()) u->OnLoadConsentForm(std::move(form), std::move(error));
        });
}

void UMP::OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> form,
                            std::optional<engine::FormError> error) {
    if (error || !form) {
        engine::Log::Error("Consent form failed to load: {0}",
                           error ? error->message : std::string("no form"));
        return;
    }
    // Stored before the status check, so a form that need not be shown is still available through
    // consentForm().
    _consentForm = std::move(form);
    if (engine::ConsentSdk::Get().consentStatus() == engine::ConsentStatus::Required) {
        engine::Ref<UMP> self(this);
        _consentForm->Show([self](std::optional<engine::FormError> e) {
            if (UMP* u = self.get()) u->OnShowForm(std::move(e));
        });
    }
}

void UMP::OnShowForm(std::optional<engine::FormError> error) {
    if (error) {
        engine::Log::Error("Consent form failed to show: {0}", error->message);
        return;
    }
    // The new load checks the status again, which decides whether the form is shown once more.
    LoadConsentForm();
}
