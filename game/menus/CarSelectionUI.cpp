#include "game/menus/CarSelectionUI.h"

#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/KX_ShowroomCamera.h"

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
    if (menuBackdrop && menuBackdrop->activeSelf() == showroom) menuBackdrop->SetActive(!showroom);
    if (showroomCard && showroomCard->activeSelf() != card) showroomCard->SetActive(card);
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
