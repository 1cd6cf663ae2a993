// The computer driver of a car: added beside a VehicleController, it drives the car towards a target
// while the target is within startFollowDistance and stops within stopFollowDistance. It steers
// straight at the target with damping, so on a straight road it keeps its lane.
#pragma once

#include "engine/core/Component.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

class GameObject;
class Transform;

class VehicleAI : public Behaviour {
public:
    enum class NavigationMode { FollowTarget = 0 };

    NavigationMode navigationMode = NavigationMode::FollowTarget;
    Ref<Transform> target;
    float startFollowDistance = 300.0f;  // m; farther targets are not followed (the car waits)
    float stopFollowDistance = 10.0f;    // m; the car stops this close
    float maximumSpeed = 0.0f;           // km/h, 0: the car's own top speed
    float brakingDeceleration = 6.0f;    // m/s^2 planned for the stop at the target

    void SetTarget(GameObject* go);
    void SetTarget(Transform* t) { target = t; }
    // Whether the last step drove towards the target.
    bool following() const { return following_; }
    float distanceToTarget() const { return distance_; }

    // The inputs for this step; the car calls it from its fixed update.
    VehicleInputs Drive(const VehicleController& car, float dt);

private:
    bool following_ = false;
    float distance_ = 0;
};

}  // namespace engine
