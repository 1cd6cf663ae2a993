/*
 * Wires the mode panel's buttons and keeps the free-ride lock in step with the saved unlock. A
 * press on the lock goes through GoldUnlocks::Buy and then rechecks the lock, so the cover goes
 * away in the same press that pays. The free-ride button tests the unlock again before it queues
 * the mode list.
 */
#include "game/menus/GameType.h"

#include "engine/core/Log.h"
#include "game/foundation/UserData.h"
#include "game/menus/MainMenuUI.h"

GameType::GameType() {
    RegisterMethod("BuyGameTypeByGold", [this] { BuyGameTypeByGold(); });
    RegisterMethod("Show", [this] { Show(); });
    RegisterMethod("Hide", [this] { Hide(); });
}

void GameType::Awake() {
    if (careerButton) careerButton->onClick.AddListener(this, [this] { OnCareerButtonClicked.Invoke(); });
    if (freeRoamButton) freeRoamButton->onClick.AddListener(this, [this] { OpenFreeRoam(); });
    if (unlockFreeRoamButton)
        unlockFreeRoamButton->onClick.AddListener(this, [this] { BuyGameTypeByGold(); });
    OnStartPanel.AddListener(this, [this] {
        // Stopping the old handle first keeps two opening sounds from overlapping when the panel
        // is opened again.
        player_sequence.Stop();
        player_sequence = engine::AudioManager::Play(kOpeningSound, UserData::SoundVolume(), 1);
    });
    OnEndPanel.AddListener(this, [this] { player_sequence.Stop(); });
}

void GameType::Start() {
    BasePanel::Start();
    CheckModeUnlock();
}

void GameType::BuyGameTypeByGold() {
    GoldUnlocks::Buy(GoldUnlocks::kFreeRoam, outOfGold.get());
    CheckModeUnlock();
}

void GameType::CheckModeUnlock() {
    std::array<engine::Ref<engine::GameObject>, GoldUnlocks::kRows> locks;
    // Only this slot is filled; first and last both name it, so the empty refs of the other rows
    // are not looked at.
    locks[GoldUnlocks::kFreeRoam] = lockFreeRoam;
    GoldUnlocks::HideOpenLocks(GoldUnlocks::kFreeRoam, GoldUnlocks::kFreeRoam, locks);
}

void GameType::OpenFreeRoam() {
    if (!GoldUnlocks::IsUnlocked(GoldUnlocks::kFreeRoam)) return;
    if (mainMenu && modeSelectionPanel) mainMenu->AddQueue(modeSelectionPanel.get());
}

void GameType::Show() {
    gameObject()->SetActive(true);
}

void GameType::Hide() {
    gameObject()->SetActive(false);
}
