// A shine strip that glides up to a height, pauses, jumps back and pauses again, forever while
// enabled (game time); disabling puts it back at rest.
#pragma once

#include "engine/core/Engine.h"

class ShineUI : public engine::Behaviour {
public:
    float targetYPosition = 100;
    float movementSpeed = 2;  // units per second
    float delayBetweenMovements = 1;
    engine::Vector3 originalPosition;
    engine::RoutineHandle movementCoroutine;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Cycle();
};
