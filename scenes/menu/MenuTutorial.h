// The menu's part of the tutorial: the black cover over the menu while the tutorial gate decides
// where a player goes, the gate itself, and the guided first car purchase (the narrator's gift, a
// hand on the garage's buy button, the purchase, a word on what comes next).
#pragma once

class HandlerUI;
class MainMenuFacade;
class MainMenuUI;
class MenuNavigator;
class TopBarUI;

struct MenuTutorialSeams {
    MainMenuFacade* root = nullptr;
    HandlerUI* narrator = nullptr;  // the narrator box the guided purchase talks through
    MenuNavigator* navigator = nullptr;
};

// Builds the cover, the gate and the guided purchase into the menu scene being built; the garage
// must be built already (the purchase points at its buy button).
void BuildMenuTutorial(const MenuTutorialSeams& seams);

// The car the guided purchase offers: the first car of the list the player does not own and the
// cash covers, or -1 when there is none.
int GuidedPurchaseCar();
