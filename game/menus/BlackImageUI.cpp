/*
 * Registers Hide by name; hiding deactivates the whole object.
 */
#include "game/menus/BlackImageUI.h"

#include "engine/core/GameObject.h"

BlackImageUI::BlackImageUI() {
    RegisterMethod("Hide", [this] { Hide(); });
}

void BlackImageUI::Hide() {
    gameObject()->SetActive(false);
}
