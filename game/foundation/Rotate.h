// Spins its object about the y axis at 100 degrees per second of game time.
#pragma once

#include "engine/core/Engine.h"

class Rotate : public engine::Behaviour {
public:
    engine::Vector3 angle;  // current Euler angles

    void Start() override;
    void Update() override;
};
