// The garage screen and its upgrade screen: two panels over the showroom. While either is open
// the menu's backdrop is put away so the car shows, and the showroom's name and stat card is up.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/foundation/BasePanel.h"

class KX_MainMenuHandler;
class KX_ShowroomCamera;
class TouchOrClickHandler;

class CarSelectionUI : public BasePanel {
public:
    engine::Ref<KX_MainMenuHandler> handler;
    engine::Ref<BasePanel> upgradesUI;
    // Screens whose shop stands on the right over the showroom (customisation): the car stands on
    // the left, where the name card is put away.
    std::vector<engine::Ref<BasePanel>> sidePanels;
    float sideLookShift = -3.6f;
    engine::Ref<KX_ShowroomCamera> showroomCamera;
    float garageLookShift = -1.2f;                         // the car stands right of the name card
    float upgradesLookShift = 2.5f;                        // the car moves left while the upgrade list is up
    engine::Ref<engine::GameObject> menuBackdrop;          // hidden while the showroom is on screen
    engine::Ref<engine::GameObject> showroomCard;          // shown while the showroom is on screen
    engine::Ref<TouchOrClickHandler> touchOrClickHandler;  // the title screen's look at the car

    void Open() override;
    void Update() override;

private:
    // Whether the showroom was on screen at the last frame (-1: not looked at yet); the backdrop
    // and the camera's drag follow its changes only, so that a look at the car from the title
    // screen can put the backdrop away for a moment.
    int showroomShown_ = -1;
};

class UpgradesUI : public BasePanel {
public:
    engine::Ref<KX_MainMenuHandler> handler;
    void Open() override;
    void Close() override;  // ends any rewarded-ad wait of this screen
};
