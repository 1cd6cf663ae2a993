/*
 * Turns colliders into plain world-space geometry and answers ray and overlap questions about it
 * with closed formulas. Data runs one way: TypeOf picks the kind, ParamsOf copies the settings
 * that shape it, GeometryOf bakes in the transform, and MakeShape, Volume, RayShape and Overlap
 * work from that geometry alone. Each stage relies on the type chosen before it, so they have to
 * run in that order on the same collider. Nothing is kept between calls. Wheels pass through as a
 * kind with no volume, no Bullet shape and no ray hit.
 */
#include "engine/physics/PhysicsShapes.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics_detail {

namespace {

// Slab test in the box's own frame: the ray is inside the box where its spans between the three
// pairs of faces overlap. Rotation keeps lengths, so t found locally is also the world distance.
std::optional<ShapeHit> RayBox(Vector3 o, Vector3 d, float maxT, const Geometry& g) {
    Vector3 lo = InvRotate(g.rotation, o - g.center), ld = InvRotate(g.rotation, d);
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    int axis = -1;
    float sign = 1;
    const float lo3[3] = {lo.x, lo.y, lo.z}, ld3[3] = {ld.x, ld.y, ld.z},
                h3[3] = {g.half.x, g.half.y, g.half.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it misses unless it already runs
        // between them. This also avoids dividing by a near-zero component.
        if (std::fabs(ld3[i]) < 1e-9f) {
            if (lo3[i] < -h3[i] || lo3[i] > h3[i]) return std::nullopt;
            continue;
        }
        float inv = 1.0f / ld3[i];
        float t1 = (-h3[i] - lo3[i]) * inv, t2 = (h3[i] - lo3[i]) * inv;
        float s = -1;
        // t1 is the entry and t2 the exit. With half 1, a ray from x = -3 along +x gives 2 and 4
        // and normal -x; from x = 3 along -x it gives 4 and 2, which swap, and the normal becomes
        // +x.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // A negative tmin means the box is behind the origin or around it.
    if (axis < 0 || tmin < 0 || tmin > maxT) return std::nullopt;
    Vector3 n;
    if (axis == 0) n = {sign, 0, 0};
    if (axis == 1) n = {0, sign, 0};
    if (axis == 2) n = {0, 0, sign};
    return ShapeHit{tmin, Rotate(g.rotation, n)};
}

// Solves the quadratic for the nearer root, with d of unit length so that its leading term is 1.
// From 5 away, straight at a sphere of radius 1: cc = 24, b = -5, disc = 1, so t = 4.
std::optional<ShapeHit> RaySphere(Vector3 o, Vector3 d, float maxT, Vector3 c, float r) {
    Vector3 m = o - c;
    float cc = Vector3::Dot(m, m) - r * r;
    if (cc <= 0) return std::nullopt;  // inside
    float b = Vector3::Dot(m, d);
    // The origin is outside here, so a ray heading away from the centre can't hit.
    if (b > 0) return std::nullopt;
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return std::nullopt;
    return ShapeHit{t, ((o + d * t) - c).normalized()};
}

// Treats the capsule as two spheres and an open cylinder and keeps the nearest hit. A sphere's hit
// that lies within the cylinder loses to the earlier hit on the surface, so the buried half of
// each sphere needs no special case.
std::optional<ShapeHit> RayCapsule(Vector3 o, Vector3 d, float maxT, const Geometry& g) {
    Vector3 axisLocal = g.axis == 0 ? Vector3::right() : g.axis == 1 ? Vector3::up() : Vector3::forward();
    Vector3 a = Rotate(g.rotation, axisLocal);
    Vector3 p0 = g.center - a * g.halfLine, p1 = g.center + a * g.halfLine;
    // Inside test: distance from the origin to the segment.
    float s = std::clamp(Vector3::Dot(o - p0, a), 0.0f, 2.0f * g.halfLine);
    if ((o - (p0 + a * s)).sqrMagnitude() <= g.radius * g.radius) return std::nullopt;
    std::optional<ShapeHit> best;
    auto consider = [&](std::optional<ShapeHit> h) {
        if (h && (!best || h->t < best->t)) best = h;
    };
    consider(RaySphere(o, d, maxT, p0, g.radius));
    consider(RaySphere(o, d, maxT, p1, g.radius));
    // The cylinder between the caps.
    Vector3 m = o - p0;
    Vector3 dPerp = d - a * Vector3::Dot(d, a), mPerp = m - a * Vector3::Dot(m, a);
    float qa = Vector3::Dot(dPerp, dPerp), qb = 2.0f * Vector3::Dot(dPerp, mPerp),
          qc = Vector3::Dot(mPerp, mPerp) - g.radius * g.radius;
    // A ray along the axis has no sideways part to solve for, and the end spheres alone decide.
    if (qa > 1e-12f) {
        float disc = qb * qb - 4.0f * qa * qc;
        if (disc >= 0) {
            float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
            if (t >= 0 && t <= maxT) {
                float along = Vector3::Dot(m + d * t, a);
                // The quadratic describes an endless cylinder; only hits between the two cap
                // centres count.
                if (along >= 0 && along <= 2.0f * g.halfLine) {
                    Vector3 hp = o + d * t;
                    consider(ShapeHit{t, (hp - (p0 + a * along)).normalized()});
                }
            }
        }
    }
    return best;
}

// Separating axis test: the boxes are apart if their projections are disjoint on one of 15 axes,
// namely the three of each box and the nine cross products of their edges.
bool BoxesOverlap(const Geometry& a, const Geometry& b) {
    const Vector3 A[3] = {Rotate(a.rotation, Vector3::right()), Rotate(a.rotation, Vector3::up()),
                          Rotate(a.rotation, Vector3::forward())};
    const Vector3 B[3] = {Rotate(b.rotation, Vector3::right()), Rotate(b.rotation, Vector3::up()),
                          Rotate(b.rotation, Vector3::forward())};
    const float ha[3] = {a.half.x, a.half.y, a.half.z}, hb[3] = {b.half.x, b.half.y, b.half.z};
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(A[i], B[j]);
            // Nearly parallel edges give a cross product close to zero, where rounding alone could
            // report a gap. The small addition widens the radii so that this doesn't happen.
            AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, A[0]), Vector3::Dot(d, A[1]), Vector3::Dot(d, A[2])};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * AR[i][0] + hb[1] * AR[i][1] + hb[2] * AR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ha[0] * AR[0][j] + ha[1] * AR[1][j] + ha[2] * AR[2][j] + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AR[i2][j] + ha[i2] * AR[i1][j];
            float rb = hb[j1] * AR[i][j2] + hb[j2] * AR[i][j1];
            // Both sides are scaled by the length of the cross product, so the axis needs no
            // normalizing.
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereBoxOverlap(const Geometry& sphere, const Geometry& box) {
    // In the box's frame, clamping the centre gives the nearest point of the box. A centre inside
    // clamps to itself, so the distance is 0 and they overlap.
    Vector3 p = InvRotate(box.rotation, sphere.center - box.center);
    Vector3 q{std::clamp(p.x, -box.half.x, box.half.x), std::clamp(p.y, -box.half.y, box.half.y),
              std::clamp(p.z, -box.half.z, box.half.z)};
    return (p - q).sqrMagnitude() <= sphere.radius * sphere.radius;
}

}  // namespace

// Whatever is not one of the three solid kinds is taken for a wheel.
ShapeType TypeOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeType::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeType::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeType::Capsule;
    return ShapeType::Wheel;
}

// The type must be TypeOf's answer for this same collider, as the casts below are unchecked.
// Fields a kind doesn't use keep their defaults, so they can't make two settings compare unequal.
ShapeParams ParamsOf(const Collider& c, ShapeType type) {
    ShapeParams p;
    p.type = type;
    p.scale = c.transform()->lossyScale();
    switch (type) {
        case ShapeType::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            p.center = b.center;
            p.size = b.size;
            break;
        }
        case ShapeType::Sphere: {
            auto& s = static_cast<const SphereCollider&>(c);
            p.center = s.center;
            p.radius = s.radius;
            break;
        }
        case ShapeType::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            p.center = k.center;
            p.radius = k.radius;
            p.height = k.height;
            p.direction = std::clamp(k.direction.value(), 0, 2);
            break;
        }
        case ShapeType::Wheel:
            break;
    }
    return p;
}

Geometry GeometryOf(const Collider& c, const ShapeParams& p) {
    const Transform* t = c.transform();
    Geometry g;
    g.type = p.type;
    g.center = t->TransformPoint(p.center);
    g.rotation = t->rotation();
    // Mirrored scales count by size only, which keeps extents and radii from going negative.
    Vector3 s{std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)};
    switch (p.type) {
        case ShapeType::Box:
            g.half =
                Vector3{std::fabs(p.size.x) * s.x, std::fabs(p.size.y) * s.y, std::fabs(p.size.z) * s.z} *
                0.5f;
            break;
        case ShapeType::Sphere:
            g.radius = std::fabs(p.radius) * MaxAbs(s);
            break;
        case ShapeType::Capsule: {
            g.axis = p.direction;
            float along = g.axis == 0 ? s.x : g.axis == 1 ? s.y : s.z;
            float across = g.axis == 0   ? std::max(s.y, s.z)
                           : g.axis == 1 ? std::max(s.x, s.z)
                                         : std::max(s.x, s.y);
            g.radius = std::fabs(p.radius) * across;
            // The height includes the caps. Radius 0.5, height 2 and scale (1, 3, 2) along y give
            // radius 1 and halfLine 2 * 3 * 0.5 - 1 = 2. A height too short for its caps gives 0,
            // a plain sphere.
            g.halfLine = std::max(0.0f, std::fabs(p.height) * along * 0.5f - g.radius);
            break;
        }
        case ShapeType::Wheel:
            break;
    }
    return g;
}

float Volume(const Geometry& g) {
    switch (g.type) {
        case ShapeType::Box:
            return 8.0f * g.half.x * g.half.y * g.half.z;
        case ShapeType::Sphere:
            return 4.0f / 3.0f * Mathf::PI * g.radius * g.radius * g.radius;
        case ShapeType::Capsule:
            return Mathf::PI * g.radius * g.radius * (2.0f * g.halfLine + 4.0f / 3.0f * g.radius);
        case ShapeType::Wheel:
            return 0;
    }
    return 0;
}

// The shape is centred on its own origin and unrotated, so the caller must place it by the
// geometry's centre and rotation. A wheel yields null.
std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g) {
    std::unique_ptr<btCollisionShape> s;
    switch (g.type) {
        case ShapeType::Box: {
            // The floor keeps flat or zero-sized colliders from becoming degenerate Bullet shapes.
            Vector3 h{std::max(g.half.x, 1e-4f), std::max(g.half.y, 1e-4f), std::max(g.half.z, 1e-4f)};
            auto box = std::make_unique<btBoxShape>(Bt(h));
            // The margin shrinks with thin boxes: a smallest half extent of 0.5 gets 0.04, one of
            // 0.1 gets 0.02.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            s = std::move(box);
            break;
        }
        case ShapeType::Sphere:
            s = std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f));
            break;
        case ShapeType::Capsule: {
            float r = std::max(g.radius, 1e-4f), len = 2.0f * g.halfLine;
            if (g.axis == 0)
                s = std::make_unique<btCapsuleShapeX>(r, len);
            else if (g.axis == 1)
                s = std::make_unique<btCapsuleShape>(r, len);
            else
                s = std::make_unique<btCapsuleShapeZ>(r, len);
            break;
        }
        case ShapeType::Wheel:
            break;
    }
    return s;
}

// d must be a unit vector, and t comes back as a distance no greater than maxT.
std::optional<ShapeHit> RayShape(Vector3 o, Vector3 d, float maxT, const Geometry& g) {
    switch (g.type) {
        case ShapeType::Box:
            return RayBox(o, d, maxT, g);
        case ShapeType::Sphere:
            return RaySphere(o, d, maxT, g.center, g.radius);
        case ShapeType::Capsule:
            return RayCapsule(o, d, maxT, g);
        case ShapeType::Wheel:
            return std::nullopt;
    }
    return std::nullopt;
}

bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const Collider*>(a->getUserPointer());
    auto* cb = static_cast<const Collider*>(b->getUserPointer());
    // A shape without a known collider or game object can't be filtered by layer, so its pair is
    // let through.
    if (!ca || !cb || !ca->gameObject() || !cb->gameObject()) return true;
    return !Physics::GetIgnoreLayerCollision(ca->gameObject()->layer, cb->gameObject()->layer);
}

// Both colliders must have a game object here.
bool LayersCollide(const Collider& a, const Collider& b) {
    return !Physics::GetIgnoreLayerCollision(a.gameObject()->layer, b.gameObject()->layer);
}

std::optional<bool> Overlap(const Geometry& a, const Geometry& b) {
    using T = ShapeType;
    if (a.type == T::Box && b.type == T::Box) return BoxesOverlap(a, b);
    if (a.type == T::Sphere && b.type == T::Box) return SphereBoxOverlap(a, b);
    if (a.type == T::Box && b.type == T::Sphere) return SphereBoxOverlap(b, a);
    if (a.type == T::Sphere && b.type == T::Sphere) {
        float r = a.radius + b.radius;
        return (a.center - b.center).sqrMagnitude() <= r * r;
    }
    // Pairs with a capsule or a wheel have no formula here.
    return std::nullopt;
}

}  // namespace engine::physics_detail
