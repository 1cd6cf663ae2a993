// The popup before a level rated hard for the car: race anyway, or go and make the car faster.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/AnimationBase.h"

class WarningUI : public AnimationBase {
public:
    static constexpr const char* UPGRADE_CAR = "Upgrade Required";
    static constexpr const char* Purchase_CAR = "New Car Required";
    static constexpr size_t kSuggestionEntry = 4;  // the content entry of the suggested button

    static inline engine::Event<> OnYesButtonClicked;
    // The speed upgrade level of the car (the upgrade model fills it in); unset reads 0.
    static inline std::function<int()> speedLevel;

    engine::Ref<engine::Button> yesButton, upgradeButton, garageButton;
    engine::Ref<engine::Text> suggestionText;

    void Awake() override;
    void OnDestroy() override;
    void OnOpenRequest();

private:
    engine::EventToken request_ = 0;
};
