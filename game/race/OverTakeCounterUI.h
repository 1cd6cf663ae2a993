// The count of near misses still needed in a career level whose objective is near misses. Hidden
// from the start; the player car shows it when such a level begins, and the race controller writes
// the count every frame.
#pragma once

#include "engine/core/Object.h"
#include "game/foundation/UIDefault.h"

namespace engine {
class Text;
}

class OverTakeCounterUI : public UIDefault {
public:
    static constexpr const char* kOneLeftLabel = "OVERTAKE LEFT";

    engine::Ref<engine::Text> overTakeCounterText;  // the number
    engine::Ref<engine::Text> overTakeLabelText;    // the label beside it

    // Writes the count; at exactly 1 the label turns singular (and stays so).
    void UpdateValue(int inputCounter);

    // Hides the counter when it comes into being, so that the car's Show at its first run always
    // comes later, whichever of the two runs first.
    void Awake() override;
};
