/*
 * Runs consent as a small state machine whose answers are posted through SdkCallbacks rather than
 * given inside the call. Update settles the status and whether a form is available,
 * ConsentForm::Load hands out a form, Show marks it as showing, and Dismiss closes it and records
 * the choice. Scripted errors are taken from their queues at the moment of the call, one for each
 * call.
 */
#include "engine/sdk/ConsentSdk.h"

#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkCallbacks.h"
#include "engine/sdk/SdkMode.h"

namespace engine {

std::string ToString(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

// Goes through Engine::Current(), so an engine must be running.
ConsentSdk& ConsentSdk::Get() {
    return Engine::Current().GetSystem<ConsentSdk>();
}

void ConsentSdk::ReportConsentRequired(bool required) {
    required_ = required;
}

void ConsentSdk::Update(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<FormError>)> done) {
    ++updates_;
    lastParameters_ = parameters;
    std::optional<FormError> error;
    if (!updateErrors_.empty()) {
        error = updateErrors_.front();
        updateErrors_.pop_front();
    }
    SdkCallbacks::Post(
        [this, error, done = std::move(done)] {
            // The status is worked out when the answer arrives, so a ReportConsentRequired made
            // during the delay still counts. An error leaves status and availability as they were.
            if (!error) {
                // Consent once given stays given.
                if (status_ != ConsentStatus::Obtained)
                    status_ = required_ ? ConsentStatus::Required : ConsentStatus::NotRequired;
                // Dismiss clears required_ once consent is given, so the second test keeps the
                // form on offer: with Obtained and required_ false, this is still true.
                formAvailable_ = required_ || status_ == ConsentStatus::Obtained;
            }
            if (done) done(error);
        },
        SdkMode::responseDelay());
}

bool ConsentSdk::formShowing() const {
    auto f = showing_.lock();
    return f && f->showing_;
}

void ConsentSdk::Dismiss(bool consentGiven) {
    auto form = showing_.lock();
    if (!form || !form->showing_) return;
    SdkCallbacks::Post([this, form, consentGiven] {
        // Two dismissals can be queued before either runs; the second stops here, so the callback
        // runs once.
        if (!form->showing_) return;
        form->showing_ = false;
        if (form->overlay_) {
            AdOverlay::Close(form->overlay_);
            form->overlay_ = 0;
        }
        if (consentGiven) {
            status_ = ConsentStatus::Obtained;
            required_ = false;
        }
        // Emptied before the call, so a callback that shows the form again can store a new one
        // without losing it.
        auto cb = std::move(form->dismissed_);
        form->dismissed_ = nullptr;
        if (cb) cb(std::nullopt);
    });
}

void ConsentForm::Load(LoadCallback done) {
    ConsentSdk& sdk = ConsentSdk::Get();
    ++sdk.formLoads_;
    std::optional<FormError> error;
    if (!sdk.loadErrors_.empty()) {
        error = sdk.loadErrors_.front();
        sdk.loadErrors_.pop_front();
    }
    SdkCallbacks::Post(
        [error, done = std::move(done)] {
            if (!done) return;
            if (error)
                done(nullptr, error);
            else
                done(std::make_shared<ConsentForm>(), std::nullopt);
        },
        SdkMode::responseDelay());
}

void ConsentForm::Show(DismissCallback dismissed) {
    ConsentSdk& sdk = ConsentSdk::Get();
    ++sdk.formShows_;
    auto self = shared_from_this();
    // A failed show never touches showing_ or dismissed_, so formShowing() does not change.
    if (!sdk.showErrors_.empty()) {
        FormError e = sdk.showErrors_.front();
        sdk.showErrors_.pop_front();
        SdkCallbacks::Post([self, e, dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(e);
        });
        return;
    }
    showing_ = true;
    dismissed_ = std::move(dismissed);
    // Held weakly: the caller's pointer keeps the form alive, or in local mode the queued closing
    // below.
    sdk.showing_ = self;
    if (SdkMode::local()) {
        overlay_ = AdOverlay::Open("Privacy choices", "Closes by itself; consent is given");
        // The local form closes by itself after the ad panel's time, with consent given.
        SdkCallbacks::Post([self] { ConsentSdk::Get().Dismiss(true); }, SdkMode::kLocalAdSeconds);
    }
}

}  // namespace engine
