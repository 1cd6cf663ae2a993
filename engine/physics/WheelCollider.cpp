/*
 * Answers queries about a wheel from the state kept in it: friction over slip, spin rate, ground
 * contact and mesh pose. These methods are const and leave that state alone; the bounds are built
 * on the world pose.
 */
#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip) {
        // A zero extremumSlip would divide by zero, so the curve then starts at its peak.
        value = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
    } else if (s < asymptoteSlip) {
        // The branches above keep the divisor positive. With the default curve, slip 0.6 gives t
        // 0.5 and a value of 0.75.
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // Smooth fall from the extremum to the asymptote.
        t = t * t * (3.0f - 2.0f * t);
        value = extremumValue + (asymptoteValue - extremumValue) * t;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

float WheelCollider::rpm() const {
    return omega_ * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    Vector3 up = t->up();
    position = t->TransformPoint(center) - up * (suspensionDistance - compression_);
    // In the air the stored compression is ignored and the wheel hangs at full travel.
    if (!grounded_) position = t->TransformPoint(center) - up * suspensionDistance;
    // Steering comes before spin, so the axle turns with the steer angle.
    rotation = t->rotation() * Quaternion::Euler(0, steerAngle, 0) * Quaternion::Euler(spinAngle_, 0, 0);
}

Bounds WheelCollider::bounds() const {
    const Transform* t = transform();
    Vector3 p;
    Quaternion q;
    GetWorldPose(p, q);
    float r = radius * std::fabs(t->lossyScale().y);
    return {p, {r, r, r}};
}

}  // namespace engine
