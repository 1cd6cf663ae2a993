// Eases a widget's scale towards a pressed (shrunk) scale while activated and back to its rest
// scale otherwise, on game time.
#pragma once

#include "engine/core/Engine.h"

class BreakUIShrinkEffect : public engine::Behaviour {
public:
    BreakUIShrinkEffect();

    engine::Vector3 desiredScale{0.8f, 0.8f, 1};
    float shrinkSpeed = 5;  // per second
    engine::Vector3 originalScale;
    bool isActivated = false;
    engine::RoutineHandle shrinkCoroutine;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ActivateShrink();
    void DeactivateShrink();

private:
    void EaseTo(engine::Vector3 target);
    engine::Routine Ease(engine::Vector3 target);
    bool restRecorded_ = false;
};
