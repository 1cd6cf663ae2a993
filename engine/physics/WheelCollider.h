// A raycast wheel: a suspension ray from the wheel's mount point straight down the object's up axis,
// a spring-damper suspension and tyre friction. The physics step applies its forces to the body it
// belongs to; a car controller sets motor torque, brake torque and steer angle before each step.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Spring (N/m) and damper (N s/m) of a suspension. The spring rests at targetPosition of the travel
// under the body's weight (0 fully extended, 1 fully compressed).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// Friction coefficient over slip: rises linearly to the extremum, then falls to the asymptote.
// Forward slip is the wheel's slip ratio; sideways slip is the tangent of the slip angle.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // The coefficient at that slip (its absolute value), times stiffness.
    float Evaluate(float slip) const;
};

struct WheelHit {
    Vector3 point;        // where the tyre touches the ground
    Vector3 normal;       // ground normal
    Vector3 forwardDir;   // rolling direction on the ground
    Vector3 sidewaysDir;  // to the wheel's right on the ground
    float force = 0;      // suspension force (N)
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;  // the ground; valid for the current call only
};

class WheelCollider : public Collider {
public:
    Vector3 center;                       // mount point (the wheel centre at full compression), local
    float radius = 0.35f;                 // m
    float suspensionDistance = 0.2f;      // travel, m
    float forceAppPointDistance = 0.15f;  // tyre forces act this far above the contact point, m
    float mass = 20.0f;                   // kg, for the spin of a free wheel
    float wheelDampingRate = 0.25f;       // spin damping of a free wheel
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.08f, 1.0f, 0.3f, 0.8f, 1.0f};

    float motorTorque = 0;  // N m, positive drives forward
    float brakeTorque = 0;  // N m, never negative
    float steerAngle = 0;   // degrees about the object's up axis, positive turns right

    bool isGrounded() const { return grounded_; }
    // Rotations per minute of the wheel, signed (forward positive).
    float rpm() const;
    // The share of the body's mass this wheel carries.
    float sprungMass() const { return sprungMass_; }
    // Suspension compression of the last step, 0..suspensionDistance.
    float compression() const { return compression_; }
    // The contact of the last step; false when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel mesh goes: the wheel centre after suspension, steered and spun.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    Bounds bounds() const override;

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0;      // rad/s
    float spinAngle_ = 0;  // degrees
    float compression_ = 0;
    float sprungMass_ = 0;
};

}  // namespace engine
