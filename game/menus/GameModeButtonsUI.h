// The mode panel's row of mode buttons: career, duel and the tournament (shown locked; there are no
// tournaments yet). The duel button opens the duel panel, where a duel is paid for and started.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/foundation/BasePanel.h"
#include "game/menus/GameModeSingleButtonUI.h"

class MainMenuUI;

class GameModeButtonsUI : public engine::Behaviour {
public:
    engine::Ref<engine::Button> carrerModeButton, pvpModeButton;
    std::vector<engine::Ref<GameModeSingleButtonUI>> gameModeSingleButtonUIs;
    engine::Ref<BasePanel> duelPanel;
    engine::Ref<MainMenuUI> mainMenu;

    void Awake() override;
    void OpenDuelPanel();
};
