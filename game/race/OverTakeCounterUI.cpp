/*
 * Writes a count into one text and rewords the label beside it at one; missing texts are skipped.
 */
#include "game/race/OverTakeCounterUI.h"

#include <string>

#include "engine/ui/Text.h"

void OverTakeCounterUI::Awake() {
    Hide();
}

void OverTakeCounterUI::UpdateValue(int inputCounter) {
    if (overTakeCounterText) overTakeCounterText->text = std::to_string(inputCounter);
    if (inputCounter == 1 && overTakeLabelText) overTakeLabelText->text = kOneLeftLabel;
}
