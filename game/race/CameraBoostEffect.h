// Jerks a virtual camera's field of view wider while the duel's start pedal is held, and back when
// it is let go (game time).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class VirtualCamera;
}

class CameraBoostEffect : public engine::Behaviour {
public:
    engine::Ref<engine::VirtualCamera> virtualCamera;  // scene data
    float boostFOV = 50;
    float jerkDuration = 0.2f;  // seconds
    float originalFOV = 40;
    engine::RoutineHandle fovCoroutine;

    bool IsBoosting() const { return isBoosting_; }
    // A new value starts the jerk towards boostFOV (true) or originalFOV (false); the same value
    // does nothing.
    void SetIsBoosting(bool boosting);

    void Update() override;

private:
    engine::Routine Jerk(float target);
    bool isBoosting_ = false;
};
