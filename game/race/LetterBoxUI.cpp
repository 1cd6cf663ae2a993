/*
 * Show and Hide switch the whole object, while Close only starts the two tweens, and all three can
 * be called by name.
 */
#include "game/race/LetterBoxUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenAnimation.h"

LetterBoxUI::LetterBoxUI() {
    RegisterMethod("Show", [this] { Show(); });
    RegisterMethod("Hide", [this] { Hide(); });
    RegisterMethod("Close", [this] { Close(); });
}

void LetterBoxUI::Start() {
    Hide();
}

void LetterBoxUI::Show() {
    gameObject()->SetActive(true);
}

void LetterBoxUI::Hide() {
    gameObject()->SetActive(false);
}

void LetterBoxUI::Close() {
    // Each bar is checked separately, so one that is missing does not stop the other.
    if (topLetterBox) topLetterBox->PlayForward();
    if (bottomLetterBox) bottomLetterBox->PlayForward();
}
