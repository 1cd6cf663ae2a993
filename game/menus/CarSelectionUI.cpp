#include "game/menus/CarSelectionUI.h"

#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/KX_ShowroomCamera.h"

void CarSelectionUI::Open() {
    BasePanel::Open();
    if (handler) handler->SpawnCar();
}

void CarSelectionUI::Update() {
    bool beside = upgradesUI && upgradesUI->active;
    for (const auto& p : sidePanels)
        beside = beside || (p && p->active);
    const bool showroom = active || beside;
    if (menuBackdrop && menuBackdrop->activeSelf() == showroom) menuBackdrop->SetActive(!showroom);
    if (showroomCard && showroomCard->activeSelf() != showroom) showroomCard->SetActive(showroom);
    if (showroomCamera) showroomCamera->lookShift = beside ? upgradesLookShift : garageLookShift;
}

void UpgradesUI::Open() {
    BasePanel::Open();
    if (handler) handler->SpawnCar();
}

void UpgradesUI::Close() {
    BasePanel::Close();
    if (handler) handler->CancelAdWaits();
}
