#include "game/foundation/KX_UIKeyEnter.h"

#include "engine/core/Input.h"

void KX_UIKeyEnter::Start() {
    button = GetComponent<engine::Button>();
}

void KX_UIKeyEnter::Update() {
    if (button && engine::Input::GetButtonDown(inputName)) button->onClick.Invoke();
}
