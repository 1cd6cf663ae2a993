/*
 * Gives a mode button its click sound, played at the sound volume saved at the time of the press,
 * and its locked look.
 */
#include "game/menus/GameModeSingleButtonUI.h"

#include "engine/audio/AudioManager.h"
#include "game/foundation/UserData.h"

void GameModeSingleButtonUI::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (button)
        button->onClick.AddListener(
            this, [] { engine::AudioManager::Play(kClickSound, UserData::SoundVolume(), 1); });
    ApplyLockLook();
}

// Picks up a change of isLocked made while disabled.
void GameModeSingleButtonUI::OnEnable() {
    ApplyLockLook();
}

void GameModeSingleButtonUI::ApplyLockLook() {
    if (button) button->interactable = !isLocked;
    if (lockIcon) lockIcon->SetActive(isLocked);
}
