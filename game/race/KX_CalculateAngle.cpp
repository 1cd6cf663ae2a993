/*
 * Takes headings from rotated forward vectors, and a target's side from the sign of a cross
 * product.
 */
#include "game/race/KX_CalculateAngle.h"

#include <cmath>

namespace {
float Heading(engine::Quaternion q) {
    const engine::Vector3 f = q * engine::Vector3::forward();
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}
}  // namespace

float KX_CalculateAngle::CalculateAngle(engine::Quaternion a, engine::Quaternion b) {
    // Wraps to the short way round: from 170 to -170 the difference is -340, which becomes 20.
    float d = std::fmod(Heading(b) - Heading(a), 360.0f);
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    return d;
}

float KX_CalculateAngle::ChaseAngle(engine::Vector3 forward, engine::Vector3 targetDirection,
                                    engine::Vector3 up) {
    const float s = engine::Vector3::Dot(engine::Vector3::Cross(forward, targetDirection), up);
    // A target straight behind also gives 0.
    return s > 0 ? 1.0f : s < 0 ? -1.0f : 0.0f;
}
