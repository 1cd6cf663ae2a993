/*
 * Fills in the duel popup and passes its start button on as an event before closing.
 */
#include "game/menus/ConfirmationUI.h"

#include <string>

#include "game/menus/MatchMakingUI.h"

void ConfirmationUI::Awake() {
    if (closeButton) closeButton->onClick.AddListener(this, [this] { Close(); });
    if (startButton) startButton->onClick.AddListener(this, [this] { StartButton(); });
}

void ConfirmationUI::ShowStake(int fee, GameData::PVPMode mode) {
    if (stakeText) stakeText->text = MatchMakingUI::StakeName(mode);
    if (feeText) feeText->text = "ENTRY FEE $" + std::to_string(fee);
    // The prize is twice the fee: a fee of 500 shows "WIN $1000".
    if (prizeText) prizeText->text = "WIN $" + std::to_string(2 * fee);
}

void ConfirmationUI::StartButton() {
    OnStartButtonClicked.Invoke();
    Close();
}
