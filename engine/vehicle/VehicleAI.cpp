#include "engine/vehicle/VehicleAI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr float kSpeedBand = 1.0f;    // m/s around the wanted speed with a light throttle
constexpr float kHeadingGain = 1.0f;  // steering lock per radian of heading error
constexpr float kYawDamping = 0.6f;   // against the yaw rate, so the car does not weave
}  // namespace

void VehicleAI::SetTarget(GameObject* go) {
    target = go ? go->transform() : nullptr;
}

VehicleInputs VehicleAI::Drive(const VehicleController& car, float /*dt*/) {
    VehicleInputs in;
    following_ = false;
    Transform* goal = target.get();
    const Transform* me = car.transform();
    float speedMs = car.speed() / 3.6f;
    if (!goal) {
        distance_ = 0;
        in.brake = std::fabs(speedMs) > 0.1f ? 1.0f : 0.0f;
        return in;
    }
    Vector3 to = goal->position() - me->position();
    to = Vector3::ProjectOnPlane(to, me->up());
    distance_ = to.magnitude();
    if (distance_ > startFollowDistance || distance_ <= stopFollowDistance) {
        in.brake = 1.0f;  // waits for the target to come in range, or has arrived
        return in;
    }
    following_ = true;

    // Steering: at the target, damped by the yaw rate.
    Vector3 local = me->InverseTransformDirection(to);
    float heading = std::atan2(local.x, local.z);
    float yawRate = 0;
    if (Rigidbody* rb = car.rigid()) yawRate = Vector3::Dot(rb->angularVelocity, me->up());
    float lock = std::max(car.currentMaxSteerAngle(), 1.0f) * Mathf::Deg2Rad;
    float steer =
        (kHeadingGain * heading - kYawDamping * yawRate * std::min(1.0f, std::fabs(speedMs) / 10.0f)) / lock;
    in.steer = Mathf::Clamp(steer, -1.0f, 1.0f);

    // Speed: as fast as allowed while a stop at the target is still in reach.
    float top = (maximumSpeed > 0 ? std::min(maximumSpeed, car.topSpeed) : car.topSpeed) / 3.6f;
    float room = std::max(0.0f, distance_ - stopFollowDistance);
    float wanted = std::min(top, std::sqrt(2.0f * std::max(brakingDeceleration, 0.5f) * room));
    if (local.z < 0) wanted = std::min(wanted, 5.0f);  // behind: turn round slowly
    if (speedMs < wanted - kSpeedBand) {
        in.throttle = 1.0f;
    } else if (speedMs > wanted + kSpeedBand) {
        in.brake = Mathf::Clamp((speedMs - wanted) / 5.0f, 0.2f, 1.0f);
    } else {
        in.throttle = 0.3f;
    }
    return in;
}

}  // namespace engine
