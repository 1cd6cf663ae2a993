// Shapes of colliders as the physics world sees them: world geometry, Bullet shapes, rays and
// overlaps against one shape. Private to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace engine::physics_detail {

inline btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 Ev(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion Eq(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline Vector3 Rotate(Quaternion q, Vector3 v) {
    return q * v;
}
inline Vector3 InvRotate(Quaternion q, Vector3 v) {
    return Quaternion::Inverse(q) * v;
}
inline float MaxAbs(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

inline constexpr float kTouchDistance = 0.01f;  // a contact this close counts as touching
inline constexpr float kKeepDistance = 0.03f;   // an existing contact lasts while this close
inline constexpr float kMaxRayDistance = 1.0e5f;

// Everything that notices a transform being moved from outside.
struct Stamp {
    uint64_t own = 0, world = 0;
    const Transform* parent = nullptr;
    static Stamp Of(const Transform* t) { return {t->version(), t->worldVersion(), t->parent()}; }
    bool operator==(const Stamp& o) const { return own == o.own && world == o.world && parent == o.parent; }
};

enum class ShapeType { Box, Sphere, Capsule, Wheel };

// A collider's shape in world space.
struct Geometry {
    ShapeType type = ShapeType::Box;
    Vector3 center;
    Quaternion rotation;
    Vector3 half;        // box half extents
    float radius = 0;    // sphere and capsule
    float halfLine = 0;  // capsule: half length of the segment between the cap centres
    int axis = 1;        // capsule axis
};

// The settings of a collider that decide its shape (compared to notice edits).
struct ShapeParams {
    ShapeType type = ShapeType::Box;
    Vector3 center, size, scale;
    float radius = 0, height = 0;
    int direction = 1;
    bool operator==(const ShapeParams& o) const {
        return type == o.type && center == o.center && size == o.size && scale == o.scale &&
               radius == o.radius && height == o.height && direction == o.direction;
    }
};

ShapeType TypeOf(const Collider& c);
ShapeParams ParamsOf(const Collider& c, ShapeType type);
Geometry GeometryOf(const Collider& c, const ShapeParams& p);
float Volume(const Geometry& g);
std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g);

// ---- ray against one shape (the origin inside the shape is no hit) ---------------------------------

struct ShapeHit {
    float t = 0;
    Vector3 normal;
};

std::optional<ShapeHit> RayShape(Vector3 o, Vector3 d, float maxT, const Geometry& g);

// Colliders of compound children are told apart by the shapes' user pointers; the collision
// matrix is applied per child pair.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b);
bool LayersCollide(const Collider& a, const Collider& b);

// ---- overlap of two shapes, for triggers (touching counts) ------------------------------------------

// Whether the two shapes overlap, or none when this kind of pair is left to Bullet.
std::optional<bool> Overlap(const Geometry& a, const Geometry& b);

}  // namespace engine::physics_detail
