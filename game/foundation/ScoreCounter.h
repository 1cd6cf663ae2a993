// A number that counts up to its target on real time each time it is enabled, its text pulsing
// by a scale curve over the count (an unset curve leaves the scale at 1).
#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Text.h"

class ScoreCounter : public engine::Behaviour {
public:
    ScoreCounter();

    int targetScore = 100;
    float countDuration = 1;
    engine::AnimationCurve scaleCurve;  // scale by progress 0..1
    engine::RoutineHandle countingCoroutine;
    engine::Ref<engine::Text> scoreText;

    void Awake() override;
    void OnEnable() override;

    void UpdateScore(int score) { targetScore = score; }
    // Stops a count in progress and counts to targetScore again.
    void CountTo();

private:
    engine::Routine Count();
};
