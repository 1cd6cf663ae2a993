// The mode panel: career races, duels and free races (free ride, locked until bought with gold or
// freed by career progress), with the panel's opening sound while it is open.
#pragma once

#include <array>

#include "engine/audio/AudioManager.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "game/foundation/BasePanel.h"
#include "game/menus/GoldUnlocks.h"

class MainMenuUI;

class GameType : public BasePanel {
public:
    static constexpr const char* kOpeningSound =
        "Mode Selection opening sound-afe86be7-cd1a-4df9-9866-151359384869";

    engine::Event<> OnCareerButtonClicked;  // the menu root opens the level map

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::Button> careerButton;
    engine::Ref<engine::Button> freeRoamButton;        // opens the mode list once free races are open
    engine::Ref<engine::Button> unlockFreeRoamButton;  // on the lock: pays the gold
    engine::Ref<engine::GameObject> lockFreeRoam;      // covers the free-ride button while locked
    engine::Ref<engine::GameObject> outOfGold;         // shown when an unlock finds too little gold
    engine::Ref<BasePanel> modeSelectionPanel;         // the mode list
    engine::Ref<MainMenuUI> mainMenu;

    // ---- run time ------------------------------------------------------------------------------
    engine::SoundHandle player_sequence;  // the opening sound while the panel is open

    GameType();
    void Awake() override;
    void Start() override;

    void BuyGameTypeByGold();
    void CheckModeUnlock();
    void OpenFreeRoam();
    void Show();
    void Hide();
};
