// The objective banner of career races: a second after the race scene starts it fades in the
// selected level's objective text, holds it for three seconds and fades it out (all game time). Not
// shown in the tutorial races, trial drives, duels or free races.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class ObjectiveUI : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;  // without it the text is set and nothing fades
    float fadeDuration = 0.5f;
    engine::Ref<engine::Text> objectiveText;
    float startDelay = 1;
    float displayDuration = 3;

    void Start() override;

private:
    engine::Routine Banner();
    engine::Routine Fade(float from, float to);
};
