// The popup before a duel: the stake, the fee and the prize, with start and close. Start raises
// OnStartButtonClicked (the menu root pays the fee and starts the matchmaking show when it was
// paid) and closes the popup; close pays nothing and starts nothing.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/AnimationBase.h"
#include "game/foundation/GameData.h"

class ConfirmationUI : public AnimationBase {
public:
    engine::Event<> OnStartButtonClicked;
    engine::Ref<engine::Button> closeButton, startButton;
    engine::Ref<engine::Text> stakeText, feeText, prizeText;

    void Awake() override;
    // Shows what the start button will pay for.
    void ShowStake(int fee, GameData::PVPMode mode);
    void StartButton();
};
