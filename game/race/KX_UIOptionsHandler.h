// The pause menu that follows the race controller's paused and resumed events, with resume,
// restart, main-menu and options hooks for its buttons.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class KX_UIOptionsHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pausedMenu, pausedButtons, optionsMenu;  // scene data

    KX_UIOptionsHandler();

    // Flips the race controller's pause (pauses it when it is not paused).
    void ResumeGame();
    // Asks for an interstitial, then reloads the race scene directly.
    void RestartGame();
    // Loads the menu scene directly.
    void MainMenu();
    void OptionsMenu(bool state);

    void OnEnable() override;
    void OnDisable() override;

private:
    void KX_GamePlayHandler_OnPaused();
    void KX_GamePlayHandler_OnResumed();
};
