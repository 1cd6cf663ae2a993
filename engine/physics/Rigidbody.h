// A simulated body. Its colliders are the enabled colliders on its object and below it (down to the
// next rigidbody). Settings are plain fields that the next physics step picks up; forces added
// between steps act on the next step. Moving the transform moves the body at once and keeps its
// velocity; the step writes the new pose back to the transform.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ForceMode {
    Force = 0,           // N, over the step, mass matters
    Impulse = 1,         // N s, at once, mass matters
    VelocityChange = 2,  // m/s, at once, mass ignored
    Acceleration = 5,    // m/s^2, over the step, mass ignored
};

// Per-axis locks in world space, with the usual bit values (position y + rotation x and z = 84).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

// Data only: the window build may smooth drawing between steps.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;          // kg, above 0
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    // Moved only by its transform and MovePosition/MoveRotation; pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float maxAngularVelocity = 7.0f;  // rad/s

    Vector3 velocity;         // m/s, world space
    Vector3 angularVelocity;  // rad/s, world space

    Vector3 position() const;
    Quaternion rotation() const;

    // Centre of mass in the body's local space: the volume centroid of its colliders unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    // Counts the centre-of-mass settings and resets of every body (physics notices them by it).
    static uint64_t centerEdits() { return centerEdits_; }
    Vector3 worldCenterOfMass() const;
    // Diagonal of the local inertia tensor (kg m^2).
    Vector3 inertiaTensor() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Kinematic bodies travel there during the next step (sweeping what they push); dynamic bodies
    // are placed there at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    // Added between steps, consumed by the next step.
    Vector3 force_, torque_;  // N, N m
    Vector3 acceleration_, angularAcceleration_;
    Vector3 impulse_, angularImpulse_;  // N s, N m s
    Vector3 velocityChange_, angularVelocityChange_;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    std::optional<Vector3> customCenterOfMass_;
    Vector3 autoCenterOfMass_;
    static inline uint64_t centerEdits_ = 0;
    Vector3 inertia_ = Vector3::one();
    bool sleeping_ = false;
    bool sleepRequest_ = false;
    bool wakeRequest_ = false;
};

}  // namespace engine
