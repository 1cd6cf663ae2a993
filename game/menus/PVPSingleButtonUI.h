// One stake card of the duel panel: its entry fee, the prize of twice the fee and its stake kind.
// A click raises OnPVPSingleButtonClicked; the menu root decides whether the fee can be paid.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameData.h"

class PVPSingleButtonUI : public engine::Behaviour {
public:
    static constexpr const char* kClickSound = "Menu transition-16997e13-1145-4e80-a2e1-02867d7ba6b1";
    static inline engine::Event<int, GameData::PVPMode> OnPVPSingleButtonClicked;

    // ---- scene data ----------------------------------------------------------------------------
    int entryFeeAmount = 0;
    engine::Ref<engine::Text> entryFeeAmountText, rewardAmountText;
    engine::Ref<engine::Button> bgButton;
    GameData::PVPMode pvpMode = GameData::PVPMode::HIGHSTAKE;
    engine::Ref<engine::GameObject> shortOfCash;  // shown while the cash balance is below the fee

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnClick();
};
