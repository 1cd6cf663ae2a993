// A popup whose content fades in entry by entry (on real time) instead of appearing together.
#pragma once

#include "game/foundation/AnimationBase.h"

class AnimationWithFade : public AnimationBase {
public:
    float fadeDuration = 0.5f;         // fade-in time of each entry
    float gameObjectFadeDelay = 0.3f;  // real seconds between the starts of two fades

    // Starts FadeInGameObjectsWithDelay. Subclasses that override it again call this one.
    void EnableGameObjects() override;
    engine::Routine FadeInGameObjectsWithDelay();

protected:
    void StopAnimations() override;

private:
    engine::RoutineHandle fadeRoutine_;
};
