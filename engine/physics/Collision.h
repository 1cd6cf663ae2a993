// What a collision callback receives: the other collider and the contact of this step.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;         // world position of the contact
    Vector3 normal;        // points from the other collider towards this one
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Pointers are valid for the duration of the callback only; hold objects across frames in a Ref.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, or null
    Transform* transform = nullptr;    // the other body's transform, else the other collider's
    Collider* thisCollider = nullptr;  // the receiver's collider in this contact
    std::vector<ContactPoint> contacts;
    // Velocity of this side minus the other side's at the contact, before the step resolved it.
    Vector3 relativeVelocity;
    // Total impulse the contact applied to this side in the step of the callback (N s). In an enter
    // callback that is the step in which the contact began; zero in an exit callback.
    Vector3 impulse;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
