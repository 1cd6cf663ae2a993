// A turntable: turns its object about y while a turn control is held (real time), within limits.
#pragma once

#include "engine/core/Component.h"

class CarRotation : public engine::Behaviour {
public:
    float rotationSpeed = 100;  // degrees per second
    float minRotation = -45;
    float maxRotation = 45;
    bool isLeftPressed = false;  // set by scene data while a turn control is held
    bool isRightPressed = false;

    void Update() override;
};
