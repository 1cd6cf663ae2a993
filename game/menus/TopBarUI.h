// The menu's top bar: back button, profile and crown, and the fuel, gold and cash buttons. The cash
// and gold texts follow the wallet.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/BasePanel.h"

class TopBarUI : public BasePanel {
public:
    static constexpr const char* kBackSound = "back Sound-af22447d-5c7b-4b15-a800-d91a3bc7074f";

    engine::Ref<engine::GameObject> profileUI, crownUI;
    engine::Ref<engine::Button> backButton, fuelButton, goldButton, cashButton;
    engine::Ref<engine::Text> cashText, goldText;
    bool tutorialLook = false;  // set by SetUpTutorialUIOnly

    void Awake() override;
    void OnDestroy() override;

    // The tutorial's look: only the cash button stays.
    void SetUpTutorialUIOnly();
    void HideBackButton();
    void RefreshWallet();

private:
    engine::EventToken coins_ = 0, gold_ = 0;
};
