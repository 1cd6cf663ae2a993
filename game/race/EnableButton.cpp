/*
 * Entering and leaving colliders share one helper, which sets the button's interactable flag and
 * ignores objects that carry no button.
 */
#include "game/race/EnableButton.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"

namespace {
void SetInteractable(engine::Collider& other, bool on) {
    if (auto* button = other.gameObject()->GetComponent<engine::Button>()) button->interactable = on;
}
}  // namespace

void EnableButton::OnTriggerEnter(engine::Collider& other) {
    SetInteractable(other, true);
}

void EnableButton::OnTriggerExit(engine::Collider& other) {
    SetInteractable(other, false);
}
