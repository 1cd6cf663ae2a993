// The menu canvas: after a career race that asked for it, the menu opens on the level map.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/Button.h"
#include "game/foundation/BasePanel.h"

class MainMenuUI;
class LevelSelection;

class MainMenuCanvas : public engine::Behaviour {
public:
    engine::ActionList<> OnFadeOut, OnFadeIn;
    engine::Ref<MainMenuUI> mainMenu;
    engine::Ref<BasePanel> gameType;  // the mode panel, once there is one
    engine::Ref<engine::GameObject> carSelection;
    engine::Ref<LevelSelection> levelSelection;
    engine::Ref<engine::GameObject> upgrades;
    engine::Ref<engine::Button> carViewBackButton;
    engine::Ref<engine::GameObject> topBarUI;

    MainMenuCanvas();
    void Awake() override;
    void Start() override;

    engine::Routine GoToLevelSelection();
    void PlayFadeOutAnim();
};
