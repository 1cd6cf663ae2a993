/*
 * Turns the object's yaw by the held direction each frame and clamps it; left wins when both flags
 * are set.
 */
#include "game/race/CarRotation.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void CarRotation::Update() {
    float direction = 0;
    if (isLeftPressed)
        direction = -1;
    else if (isRightPressed)
        direction = 1;
    else
        return;
    engine::Vector3 euler = transform()->eulerAngles();
    // Brings the yaw into -180..180 before the clamp: 330 becomes -30, where unwrapped it would be
    // clamped to 45.
    float yaw = std::fmod(euler.y, 360.0f);
    if (yaw < 0) yaw += 360;
    if (yaw > 180) yaw -= 360;
    yaw = engine::Mathf::Clamp(yaw + direction * rotationSpeed * engine::Time::unscaledDeltaTime(),
                               minRotation, maxRotation);
    transform()->SetEulerAngles({euler.x, yaw, euler.z});
}
