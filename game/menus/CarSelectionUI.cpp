/*
 * Opens the garage and upgrade panels with a freshly requested car and, once a frame, derives from
 * the open panels what the showroom should look like. Backdrop, drag orbit and touch mode change
 * when the showroom comes or goes, while the name card and the camera's shift follow the current
 * panel each frame.
 */
#include "game/menus/CarSelectionUI.h"

#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/KX_ShowroomCamera.h"
#include "game/menus/TouchOrClickHandler.h"

void CarSelectionUI::Open() {
    BasePanel::Open();
    if (handler) handler->SpawnCar();
}

void CarSelectionUI::Update() {
    bool side = false;
    for (const auto& p : sidePanels)
        side = side || (p && p->active);
    const bool upgrading = upgradesUI && upgradesUI->active;
    const bool showroom = active || upgrading || side;
    const bool card = showroom && !side;
    if (showroomShown_ != static_cast<int>(showroom)) {
        showroomShown_ = showroom;
        if (menuBackdrop) menuBackdrop->SetActive(!showroom);
        if (showroomCamera) {
            // On the showroom screens the car turns on its own and under a drag.
            showroomCamera->EnableDragOrbit(showroom);
            if (showroom) showroomCamera->StartOrbiting();
        }
        if (touchOrClickHandler) {
            if (showroom)
                touchOrClickHandler->SwitchToCarSelection();
            else
                touchOrClickHandler->SwitchToMainMenu();
        }
    }
    // Kept outside the block above because moving from the garage to a side panel hides the card
    // while the showroom stays on.
    if (showroomCard && showroomCard->activeSelf() != card) showroomCard->SetActive(card);
    // A side panel wins over the upgrade list, and the garage shift is the fallback.
    if (showroomCamera)
        showroomCamera->lookShift = side ? sideLookShift : upgrading ? upgradesLookShift : garageLookShift;
}

void UpgradesUI::Open() {
    BasePanel::Open();
    if (handler) handler->SpawnCar();
}

void UpgradesUI::Close() {
    BasePanel::Close();
    if (handler) handler->CancelAdWaits();
}
