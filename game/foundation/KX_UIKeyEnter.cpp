/*
 * Watches one named input each frame and invokes the button's click listeners directly, provided a
 * raycast at its centre reaches the button.
 */
#include "game/foundation/KX_UIKeyEnter.h"

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

void KX_UIKeyEnter::Start() {
    button = GetComponent<engine::Button>();
}

bool KX_UIKeyEnter::ButtonReachable() const {
    if (!button || !button->IsInteractable()) return false;
    auto& events = engine::EventSystem::Get();
    engine::Vector2 centre;
    if (events.inputBlocked() || !engine::EventSystem::ScreenCenterOf(button->gameObject(), centre))
        return false;
    // The top-most target there must be the button or a part of it (its picture, its label).
    engine::GameObject* hit = events.Raycast(centre);
    // Climbs from the hit object to the nearest button, which alone decides: another button nested
    // inside this one gives false.
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (auto* target = t->gameObject()->GetComponent<engine::Button>()) return target == button.get();
    return false;
}

void KX_UIKeyEnter::Update() {
    // The raycast check comes last, so it runs only on a frame with a press.
    if (button && engine::Input::GetButtonDown(inputName) && ButtonReachable()) button->onClick.Invoke();
}
