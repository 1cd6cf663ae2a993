// The consent network: request parameters with debug settings, the consent-information update,
// the consent status and the consent form. Answers come through the main-thread queue. Tests
// script whether consent is required and which step fails; in local mode this machine counts as
// outside the regions that need consent, so no form is offered.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
std::string ToString(ConsentStatus s);

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;
    using DismissCallback = std::function<void(std::optional<FormError> error)>;

    static void Load(LoadCallback done);
    // Shows the form; `dismissed` runs when the player closes it (or with the error of a failed show).
    void Show(DismissCallback dismissed);
    bool showing() const { return showing_; }

private:
    friend class ConsentSdk;
    DismissCallback dismissed_;
    bool showing_ = false;
    int overlay_ = 0;
};

class ConsentSdk : public System {
public:
    static ConsentSdk& Get();

    // ---- the network -------------------------------------------------------------------------
    void Update(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError>)> done);
    bool IsConsentFormAvailable() const { return formAvailable_; }
    ConsentStatus consentStatus() const { return status_; }

    // ---- scripting and inspection -----------------------------------------------------------
    // What the next updates find: consent required (a form is then available) or not.
    void ReportConsentRequired(bool required);
    void QueueUpdateError(FormError e) { updateErrors_.push_back(std::move(e)); }
    void QueueFormLoadError(FormError e) { loadErrors_.push_back(std::move(e)); }
    void QueueShowError(FormError e) { showErrors_.push_back(std::move(e)); }
    // The player closes the showing form, giving consent (status Obtained) or not (still Required).
    void Dismiss(bool consentGiven = true);
    bool formShowing() const;
    int updateCount() const { return updates_; }
    int formLoads() const { return formLoads_; }
    int formShows() const { return formShows_; }
    const std::optional<ConsentRequestParameters>& lastParameters() const { return lastParameters_; }

private:
    friend class ConsentForm;
    bool required_ = false;
    bool formAvailable_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::deque<FormError> updateErrors_, loadErrors_, showErrors_;
    std::weak_ptr<ConsentForm> showing_;
    std::optional<ConsentRequestParameters> lastParameters_;
    int updates_ = 0;
    int formLoads_ = 0;
    int formShows_ = 0;
};

}  // namespace engine
