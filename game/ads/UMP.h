// The consent flow, run once when the component first runs: asks for the consent information and,
// while consent is required, loads and shows the consent form (again after each dismissal).
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/sdk/ConsentSdk.h"

class UMP : public engine::Behaviour {
public:
    // The hashed identifier of the test device (30 upper-case hexadecimal characters).
    static constexpr const char* kTestDeviceHashedId = "0123456789ABCDEF0123456789ABCD";

    void Start() override;
    void LoadConsentForm();

    const std::shared_ptr<engine::ConsentForm>& consentForm() const { return _consentForm; }

private:
    void OnConsentInfoUpdated(std::optional<engine::FormError> error);
    void OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> form, std::optional<engine::FormError> error);
    void OnShowForm(std::optional<engine::FormError> error);

    std::shared_ptr<engine::ConsentForm> _consentForm;
};
