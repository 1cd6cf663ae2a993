// Heading maths of the car controls.
#pragma once

#include "engine/core/Math.h"

class KX_CalculateAngle {
public:
    // The heading of b minus the heading of a (headings about y), in (-180, 180].
    static float CalculateAngle(engine::Quaternion a, engine::Quaternion b);
    // 1 when the target lies to the right of forward about `up`, -1 to the left, 0 when in line.
    static float ChaseAngle(engine::Vector3 forward, engine::Vector3 targetDirection, engine::Vector3 up);
};
