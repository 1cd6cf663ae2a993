// Rolls a virtual camera towards the steering button that is held (neither or both: level).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class MobileButton;
class VirtualCamera;
}  // namespace engine

class CameraTilt : public engine::Behaviour {
public:
    engine::Ref<engine::VirtualCamera> virtualCamera;  // scene data
    engine::Ref<engine::MobileButton> leftSteerButton, rightSteerButton;
    float leftTiltValue = -10;  // degrees
    float rightTiltValue = 10;
    float resetSpeed = 5;  // per second
    float defaultTilt = 0;
    float currentTargetTilt = 0;
    float threshold = 0.01f;  // degrees
    bool isLeftButtonPressed = false;
    bool isRightButtonPressed = false;

    void Update() override;
};
