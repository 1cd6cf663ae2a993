#include "game/menus/GameModeSingleButtonUI.h"

#include "engine/audio/AudioManager.h"

void GameModeSingleButtonUI::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (button)
        button->onClick.AddListener(
            this, [] { engine::AudioManager::Play(kClickSound, 1, 1); });
    ApplyLockLook();
}

void GameModeSingleButtonUI::OnEnable() {
    ApplyLockLook();
}

void GameModeSingleButtonUI::ApplyLockLook() {
    if (button) button->interactable = !isLocked;
    if (lockIcon) lockIcon->SetActive(isLocked);
}
