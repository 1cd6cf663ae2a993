/*
 * Collects what other code asks of a body between physics steps. Forces and torques are summed
 * into one accumulator per ForceMode, while target poses and sleep or wake requests are kept until
 * the step takes them up. The pose itself is read from the transform, so the world centre of mass
 * and point velocities follow the transform at once. Enabling registers the body with the
 * PhysicsWorld; disabling or destroying it removes it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

Vector3 Rigidbody::centerOfMass() const {
    return customCenterOfMass_ ? *customCenterOfMass_ : autoCenterOfMass_;
}
void Rigidbody::SetCenterOfMass(Vector3 local) {
    customCenterOfMass_ = local;
    // The counter is shared by all bodies and goes up even if the same centre is set again.
    ++centerEdits_;
}
void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_.reset();
    ++centerEdits_;
}
Vector3 Rigidbody::worldCenterOfMass() const {
    // Only rotation and position are applied, not the transform's scale: a local centre (0,1,0) on
    // an unrotated body at (5,0,0) gives (5,1,0).
    return position() + rotation() * centerOfMass();
}
Vector3 Rigidbody::inertiaTensor() const {
    return inertia_;
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            acceleration_ += f;
            break;
        case ForceMode::Impulse:
            impulse_ += f;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += f;
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += t;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += t;
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
    AddForce(f, mode);
    // Lever arm times force, summed under the same mode; a force whose line passes through the
    // centre of mass adds no torque.
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), f), mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return velocity + Vector3::Cross(angularVelocity, worldPoint - worldCenterOfMass());
}

void Rigidbody::MovePosition(Vector3 p) {
    movePosition_ = p;
}
void Rigidbody::MoveRotation(Quaternion q) {
    moveRotation_ = q.normalized();
}

void Rigidbody::Sleep() {
    // Each of Sleep and WakeUp clears the other's request, so the last call before the step wins.
    // IsSleeping changes at once, and forces already added stay in their accumulators.
    sleepRequest_ = true;
    wakeRequest_ = false;
    sleeping_ = true;
    velocity = Vector3::zero();
    angularVelocity = Vector3::zero();
}

void Rigidbody::WakeUp() {
    wakeRequest_ = true;
    sleepRequest_ = false;
    sleeping_ = false;
}

void Rigidbody::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // With no physics world there is nothing to leave, so the null case is skipped.
    if (auto* w = PhysicsWorld::Find()) w->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (auto* w = PhysicsWorld::Find()) w->RemoveBody(*this);
}

}  // namespace engine
