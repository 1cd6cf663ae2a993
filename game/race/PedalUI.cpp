/*
 * Turns pointer events into paired Press and Release calls. held_ records an accepted press, so a
 * pointer-up followed by a disable releases once.
 */
#include "game/race/PedalUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/vehicle/MobileButton.h"

void PedalUI::OnPointerDown(const engine::PointerEventData&) {
    // A refused press leaves held_ false, so the pointer-up that follows sends no Release.
    if (auto* s = GetComponent<engine::Selectable>(); s && !s->IsInteractable()) return;
    held_ = true;
    if (control) control->Press();
}

void PedalUI::OnPointerUp(const engine::PointerEventData&) {
    Let();
}

void PedalUI::OnDisable() {
    Let();
}

void PedalUI::Let() {
    if (!held_) return;
    held_ = false;
    if (control) control->Release();
}
