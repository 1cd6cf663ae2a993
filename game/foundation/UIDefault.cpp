/*
 * Registers both methods by name, so they can be called by name as well as directly.
 */
#include "game/foundation/UIDefault.h"

UIDefault::UIDefault() {
    RegisterMethod("Show", [this] { Show(); });
    RegisterMethod("Hide", [this] { Hide(); });
}

void UIDefault::Show() {
    gameObject()->SetActive(true);
}
void UIDefault::Hide() {
    gameObject()->SetActive(false);
}
