#include "game/menus/GameModeButtonsUI.h"

#include "game/foundation/GameData.h"
#include "game/menus/MainMenuUI.h"

void GameModeButtonsUI::Awake() {
    if (carrerModeButton)
        carrerModeButton->onClick.AddListener(
            this, [] { GameData::SetSelectedGameMode(GameData::GameMode::CAREER); });
    if (pvpModeButton) pvpModeButton->onClick.AddListener(this, [this] { OpenDuelPanel(); });
}

// A duel is entered through its stake cards, which charge the fee: this button never starts a race
// itself, so no stake of an earlier card can reach a race unpaid.
void GameModeButtonsUI::OpenDuelPanel() {
    if (mainMenu && duelPanel) mainMenu->AddQueue(duelPanel.get());
}
