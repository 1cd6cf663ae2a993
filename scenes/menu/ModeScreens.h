// The menu's mode screens: the mode panel (career, duel, free ride, tournament), the free-ride mode
// and scene lists with their gold unlocks, the duel panel with its stake cards, the duel's fee
// confirmation and the matchmaking show, and the title screen's button that opens the mode panel.
#pragma once

namespace engine {
class Transform;
}
class MainMenuCanvas;
class MainMenuFacade;
class MainMenuUI;
class MenuNavigator;

struct ModeSeams {
    engine::Transform* canvas = nullptr;       // the menu canvas the panels go on
    engine::Transform* popupCanvas = nullptr;  // the menu's popup canvas
    engine::Transform* titleScreen = nullptr;  // where the mode panel's button goes
    MainMenuFacade* root = nullptr;
    MainMenuCanvas* menuCanvas = nullptr;
    MainMenuUI* mainMenu = nullptr;
    MenuNavigator* navigator = nullptr;
};

void BuildModeScreens(const ModeSeams& seams);
