/*
 * Enters colliders into the physics world as they are enabled and takes them out on disable and
 * destroy. The bounds are computed from the transform at the time of the call, so they do not wait
 * for a physics sync.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxAbs(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// World bounds of a box given by its centre, rotation and half extents.
Bounds OrientedBoxBounds(Vector3 c, Quaternion q, Vector3 h) {
    Vector3 ax = q * Vector3{h.x, 0, 0}, ay = q * Vector3{0, h.y, 0}, az = q * Vector3{0, 0, h.z};
    // The reach along a world axis is the sum of what the three turned half axes contribute. A box
    // of half extents 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x and y.
    Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
              std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {c, e};
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    // A rigidbody being destroyed is passed over, so the collider falls to the next one above.
    for (const GameObject* go = gameObject(); go; go = go->parentObject())
        if (auto* rb = go->GetComponent<Rigidbody>(); rb && !rb->destroying()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::Find()) w->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (auto* w = PhysicsWorld::Find()) w->RemoveCollider(*this);
}

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    Vector3 h = Abs(Vector3::Scale(size, t->lossyScale())) * 0.5f;
    return OrientedBoxBounds(t->TransformPoint(center), t->rotation(), h);
}

Bounds SphereCollider::bounds() const {
    const Transform* t = transform();
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // 3, 2) gives 1.5.
    float r = std::fabs(radius) * MaxAbs(t->lossyScale());
    return {t->TransformPoint(center), {r, r, r}};
}

Bounds CapsuleCollider::bounds() const {
    const Transform* t = transform();
    Vector3 s = Abs(t->lossyScale());
    int axis = std::clamp(direction.value(), 0, 2);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::fabs(radius) * across;
    // Never shorter than its caps: radius 0.5 and height 2 along y at scale (3, 1, 1) give r =
    // 1.5, so half rises from 1 to 1.5.
    float half = std::max(std::fabs(height) * along * 0.5f, r);
    Vector3 h = axis == 0 ? Vector3{half, r, r} : axis == 1 ? Vector3{r, half, r} : Vector3{r, r, half};
    // The capsule's box bounds are a safe (slightly loose) fit.
    return OrientedBoxBounds(t->TransformPoint(center), t->rotation(), h);
}

}  // namespace engine
