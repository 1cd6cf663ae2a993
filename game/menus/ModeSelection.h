// The mode list of free play: one-way (always open), two-way, time attack and bomb (each locked
// until bought with gold or freed by career progress). Choosing a mode stores it for the race and
// opens the scene list.
#pragma once

#include <array>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/foundation/BasePanel.h"
#include "game/menus/GoldUnlocks.h"

class MainMenuUI;

class ModeSelection : public engine::Behaviour {
public:
    // ---- scene data ----------------------------------------------------------------------------
    std::array<engine::Ref<engine::Button>, 4> modeButtons;    // race-mode order
    std::array<engine::Ref<engine::Button>, 4> unlockButtons;  // on the locks; none for one-way
    engine::Ref<engine::GameObject> lockTwoWay, lockTimeAttack, lockSpeedBom;
    engine::Ref<engine::GameObject> outOfGold;
    engine::Ref<BasePanel> sceneSelectionPanel;
    engine::Ref<MainMenuUI> mainMenu;

    ModeSelection();
    void Awake() override;
    void Start() override;

    void BuyModeByGold01();
    void BuyModeByGold02();
    void BuyModeByGold03();
    void CheckUnlockMods();
    // Stores the free race and its mode, then opens the scene list; a locked mode does nothing.
    void SelectMode(int modeIndex);
    static bool IsModeOpen(int modeIndex);

private:
    void Buy(GoldUnlocks::Row row);
    void AskForInterstitial();
    bool askedInterstitial_ = false;
};
