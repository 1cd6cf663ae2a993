/*
 * Picks a target roll from the two steering buttons each frame and eases the lens towards it by a
 * share of the remaining angle.
 */
#include "game/race/CameraTilt.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "engine/vehicle/MobileButton.h"

void CameraTilt::Update() {
    isLeftButtonPressed = leftSteerButton && leftSteerButton->pressed;
    isRightButtonPressed = rightSteerButton && rightSteerButton->pressed;
    if (isLeftButtonPressed && !isRightButtonPressed)
        currentTargetTilt = leftTiltValue;
    else if (isRightButtonPressed && !isLeftButtonPressed)
        currentTargetTilt = rightTiltValue;
    else
        currentTargetTilt = defaultTilt;
    if (!virtualCamera) return;
    float& dutch = virtualCamera->lens.dutch;
    // The easing only ever approaches its target, so the last bit is snapped. The clamp below
    // stops an overshoot on frames longer than 0.2 seconds at the default resetSpeed.
    if (std::fabs(dutch - currentTargetTilt) <= threshold)
        dutch = currentTargetTilt;
    else
        dutch += (currentTargetTilt - dutch) * engine::Mathf::Clamp01(resetSpeed * engine::Time::deltaTime());
}
