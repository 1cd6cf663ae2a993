// The base of every collider. A collider belongs to the nearest rigidbody on its object or above it
// (a compound body); one without a rigidbody above it is a static collider. Colliders of one body
// never touch each other.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderSetting.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
public:
    // Overlaps report trigger callbacks and no contact forces.
    ColliderSetting<bool> isTrigger = false;
    // Surface of this collider; a body uses the average of its colliders.
    float friction = 0.5f;
    float bounciness = 0.0f;

    // The nearest rigidbody on this object or above it, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds from the transform as it stands now.
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
};

}  // namespace engine
