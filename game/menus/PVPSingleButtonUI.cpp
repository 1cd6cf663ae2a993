#include "game/menus/PVPSingleButtonUI.h"

#include <string>

#include "engine/audio/AudioManager.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/UserData.h"

void PVPSingleButtonUI::Awake() {
    if (bgButton) bgButton->onClick.AddListener(this, [this] { OnClick(); });
}

void PVPSingleButtonUI::Start() {
    if (entryFeeAmountText) entryFeeAmountText->text = std::to_string(entryFeeAmount);
    if (rewardAmountText) rewardAmountText->text = std::to_string(2 * entryFeeAmount);
}

void PVPSingleButtonUI::Update() {
    if (!shortOfCash) return;
    const bool shortNow = KX_API::GetCurrency() < entryFeeAmount;
    if (shortOfCash->activeSelf() != shortNow) shortOfCash->SetActive(shortNow);
}

// The stake is written into the hand-over only once its fee is paid (by the menu root), so a card
// merely clicked never becomes the stake of a race.
void PVPSingleButtonUI::OnClick() {
    OnPVPSingleButtonClicked.Invoke(entryFeeAmount, pvpMode);
    engine::AudioManager::Play(kClickSound, UserData::SoundVolume(), 1);
}
