#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 Ev(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion Eq(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
Vector3 Rotate(Quaternion q, Vector3 v) {
    return q * v;
}
Vector3 InvRotate(Quaternion q, Vector3 v) {
    return Quaternion::Inverse(q) * v;
}
float MaxAbs(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

constexpr float kTouchDistance = 0.01f;  // a contact this close counts as touching
constexpr float kKeepDistance = 0.03f;   // an existing contact lasts while this close
constexpr float kMaxRayDistance = 1.0e5f;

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

ShapeType TypeOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeType::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeType::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeType::Capsule;
    return ShapeType::Wheel;
}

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
            p.direction = std::clamp(k.direction, 0, 2);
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

std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g) {
    std::unique_ptr<btCollisionShape> s;
    switch (g.type) {
        case ShapeType::Box: {
            Vector3 h{std::max(g.half.x, 1e-4f), std::max(g.half.y, 1e-4f), std::max(g.half.z, 1e-4f)};
            auto box = std::make_unique<btBoxShape>(Bt(h));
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

// ---- ray against one shape (the origin inside the shape is no hit) ---------------------------------

struct ShapeHit {
    float t = 0;
    Vector3 normal;
};

std::optional<ShapeHit> RayBox(Vector3 o, Vector3 d, float maxT, const Geometry& g) {
    Vector3 lo = InvRotate(g.rotation, o - g.center), ld = InvRotate(g.rotation, d);
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    int axis = -1;
    float sign = 1;
    const float lo3[3] = {lo.x, lo.y, lo.z}, ld3[3] = {ld.x, ld.y, ld.z},
                h3[3] = {g.half.x, g.half.y, g.half.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld3[i]) < 1e-9f) {
            if (lo3[i] < -h3[i] || lo3[i] > h3[i]) return std::nullopt;
            continue;
        }
        float inv = 1.0f / ld3[i];
        float t1 = (-h3[i] - lo3[i]) * inv, t2 = (h3[i] - lo3[i]) * inv;
        float s = -1;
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
    if (axis < 0 || tmin < 0 || tmin > maxT) return std::nullopt;
    Vector3 n;
    if (axis == 0) n = {sign, 0, 0};
    if (axis == 1) n = {0, sign, 0};
    if (axis == 2) n = {0, 0, sign};
    return ShapeHit{tmin, Rotate(g.rotation, n)};
}

std::optional<ShapeHit> RaySphere(Vector3 o, Vector3 d, float maxT, Vector3 c, float r) {
    Vector3 m = o - c;
    float cc = Vector3::Dot(m, m) - r * r;
    if (cc <= 0) return std::nullopt;  // inside
    float b = Vector3::Dot(m, d);
    if (b > 0) return std::nullopt;
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return std::nullopt;
    return ShapeHit{t, ((o + d * t) - c).normalized()};
}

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
    if (qa > 1e-12f) {
        float disc = qb * qb - 4.0f * qa * qc;
        if (disc >= 0) {
            float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
            if (t >= 0 && t <= maxT) {
                float along = Vector3::Dot(m + d * t, a);
                if (along >= 0 && along <= 2.0f * g.halfLine) {
                    Vector3 hp = o + d * t;
                    consider(ShapeHit{t, (hp - (p0 + a * along)).normalized()});
                }
            }
        }
    }
    return best;
}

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

// Colliders of compound children are told apart by the shapes' user pointers; the collision
// matrix is applied per child pair.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const Collider*>(a->getUserPointer());
    auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->gameObject() || !cb->gameObject()) return true;
    return !Physics::GetIgnoreLayerCollision(ca->gameObject()->layer, cb->gameObject()->layer);
}

bool LayersCollide(const Collider& a, const Collider& b) {
    return !Physics::GetIgnoreLayerCollision(a.gameObject()->layer, b.gameObject()->layer);
}

// ---- overlap of two shapes, for triggers (touching counts) ------------------------------------------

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
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereBoxOverlap(const Geometry& sphere, const Geometry& box) {
    Vector3 p = InvRotate(box.rotation, sphere.center - box.center);
    Vector3 q{std::clamp(p.x, -box.half.x, box.half.x), std::clamp(p.y, -box.half.y, box.half.y),
              std::clamp(p.z, -box.half.z, box.half.z)};
    return (p - q).sqrMagnitude() <= sphere.radius * sphere.radius;
}

// Whether the two shapes overlap, or none when this kind of pair is left to Bullet.
std::optional<bool> Overlap(const Geometry& a, const Geometry& b) {
    using T = ShapeType;
    if (a.type == T::Box && b.type == T::Box) return BoxesOverlap(a, b);
    if (a.type == T::Sphere && b.type == T::Box) return SphereBoxOverlap(a, b);
    if (a.type == T::Box && b.type == T::Sphere) return SphereBoxOverlap(b, a);
    if (a.type == T::Sphere && b.type == T::Sphere) {
        float r = a.radius + b.radius;
        return (a.center - b.center).sqrMagnitude() <= r * r;
    }
    return std::nullopt;
}

}  // namespace

// ================================================================================================

// Bullet's world without the speculative contacts of continuous collision detection, which this
// engine does not use (they would only cost a motion prediction per body and step).
class DiscreteWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

struct PhysicsWorld::Impl {
    enum class Kind { Body, Static, Trigger };

    struct Actor {
        Kind kind = Kind::Static;
        Rigidbody* rb = nullptr;  // the body (Body), or the owner of an attached trigger
        std::vector<Collider*> colliders;
        std::vector<WheelCollider*> wheels;       // Body only
        std::unique_ptr<btCollisionShape> shape;  // compound (or empty shape for a body without colliders)
        std::vector<std::unique_ptr<btCollisionShape>> childShapes;
        std::unique_ptr<btCollisionObject> object;
        bool inWorld = false;
        bool shapeDirty = true;
        Stamp stamp;           // of the body's transform (Body) or the collider's (Static/Trigger)
        Vector3 com;           // centre of mass used for the shape (Body)
        btTransform relative;  // attached trigger: pose in the owner's centre-of-mass frame
        // Body settings last given to Bullet.
        float mass = -1;
        bool kinematic = false;
        bool settingsKnown = false;
        Vector3 gravity;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        Vector3 lastVelocity, lastAngular;  // as written back, to notice writes
        // Velocities before the step, for the relative velocity of contacts.
        Vector3 preVelocity, preAngular, preCom;
        bool moved = false;           // MovePosition target applied this step
        bool teleported = false;      // moved from outside at the last sync
        uint64_t postShift = 0;       // versions the last write-back added to the body's transform
        Actor* ownerActor = nullptr;  // attached trigger: its body's actor

        btRigidBody* body() const { return static_cast<btRigidBody*>(object.get()); }
        bool dynamic() const { return kind == Kind::Body && rb && !rb->isKinematic; }
        Rigidbody* owner() const { return rb; }
        bool trigger() const { return kind == Kind::Trigger; }
        Collider* ColliderAt(int index) const {
            if (colliders.size() == 1) return colliders[0];
            if (index < 0 || index >= static_cast<int>(colliders.size())) return nullptr;
            return colliders[static_cast<size_t>(index)];
        }
    };

    struct ColliderRec {
        Collider* c = nullptr;
        Ref<Collider> ref;
        Actor* actor = nullptr;           // null while not simulated
        std::unique_ptr<Actor> ownActor;  // Static and Trigger actors are owned here
        Rigidbody* owner = nullptr;       // body it was resolved to
        ShapeType type = ShapeType::Box;
        ShapeParams params;
        Stamp stamp;
        Geometry geometry;  // world geometry, valid while geometryValid
        bool geometryValid = false;
        bool trigger = false;
        // Members of a body: the version sum between this transform and the body's, to tell a move
        // with the body from a move within it.
        uint64_t relWorld = 0;
        bool relKnown = false;
        bool onBodyTransform = false;  // sits on the body's own object

        const Geometry& geo() {
            if (!geometryValid) {
                geometry = GeometryOf(*c, params);
                geometryValid = true;
            }
            return geometry;
        }
    };

    struct BodyRec {
        Rigidbody* rb = nullptr;
        std::unique_ptr<Actor> actor;
    };

    // ---- contact state -------------------------------------------------------------------------
    struct PairKey {
        int64_t a = 0, b = 0;  // instance ids, a < b
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    struct PointData {
        Vector3 point, normal;  // normal towards collider a
        float separation = 0;
    };
    static constexpr int kMaxPoints = 8;
    // A touching collider pair of one step. The pointers are checked with Live() before use.
    struct Pair {
        PairKey key;
        Collider* ca = nullptr;  // the collider with the lower instance id
        Collider* cb = nullptr;
        std::array<PointData, kMaxPoints> points{};
        int pointCount = 0;
        Vector3 impulseOnA;
        Vector3 relVelocity;  // a minus b
        float minDistance = 1e9f;
    };

    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            auto* a = static_cast<Actor*>(o0->getUserPointer());
            auto* b = static_cast<Actor*>(o1->getUserPointer());
            if (!a || !b || a->colliders.empty() || b->colliders.empty()) return false;
            if (a->owner() && a->owner() == b->owner()) return false;  // one body never touches itself
            if (a->trigger() && b->trigger()) return false;
            if (!a->owner() && !b->owner()) return false;  // two static colliders
            if (a->colliders.size() == 1 && b->colliders.size() == 1 &&
                !LayersCollide(*a->colliders[0], *b->colliders[0]))
                return false;
            return true;
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DiscreteWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::unordered_map<const Collider*, std::unique_ptr<ColliderRec>> colliders;
    std::vector<ColliderRec*> colliderOrder;  // registration order
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRec>> bodies;
    std::vector<BodyRec*> bodyOrder;
    std::vector<Collider*> unresolved;  // colliders to (re)attach at the next sync

    std::vector<Pair> contacts;  // sorted by key
    std::vector<Pair> overlaps;  // triggers, sorted by key

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        broadphase.m_deferedcollide = true;
        broadphase.m_prediction = 0.5f;  // fatter leaves for moving bodies: fewer tree updates
        world.getSolverInfo().m_splitImpulse = 1;
        dispatcher.setNearCallback(&NearCallback);
        gCompoundChildShapePairCallback = &ChildPairAllowed;
        gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    }

    ~Impl() {
        for (auto* b : bodyOrder)
            if (b->actor) RemoveFromWorld(*b->actor);
        for (auto* c : colliderOrder)
            if (c->ownActor) RemoveFromWorld(*c->ownActor);
    }

    // ---- world membership ----------------------------------------------------------------------

    void RemoveFromWorld(Actor& a) {
        if (!a.inWorld) return;
        if (a.kind == Kind::Body)
            world.removeRigidBody(a.body());
        else
            world.removeCollisionObject(a.object.get());
        a.inWorld = false;
    }

    void AddToWorld(Actor& a) {
        if (a.inWorld || !a.object) return;
        if (a.kind == Kind::Body)
            world.addRigidBody(a.body());
        else
            world.addCollisionObject(a.object.get());
        a.inWorld = true;
    }

    // The pose of a collider's frame for Bullet.
    static btTransform WorldPose(const Geometry& g) { return btTransform(Bt(g.rotation), Bt(g.center)); }

    btTransform BodyFrame(const Actor& a) const {
        const Transform* t = a.rb->transform();
        Quaternion q = t->rotation();
        return btTransform(Bt(q), Bt(t->position() + Rotate(q, a.com)));
    }

    // ---- resolution: which actor a collider belongs to -----------------------------------------------

    static Rigidbody* OwnerOf(const Collider& c) { return c.attachedRigidbody(); }

    BodyRec* Registered(Rigidbody* rb) {
        if (!rb) return nullptr;
        auto it = bodies.find(rb);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    void Detach(ColliderRec& r) {
        if (!r.actor) {
            r.owner = nullptr;
            return;
        }
        Actor* a = r.actor;
        if (a->kind == Kind::Body) {
            if (r.type == ShapeType::Wheel) {
                std::erase(a->wheels, static_cast<WheelCollider*>(r.c));
            } else {
                std::erase(a->colliders, r.c);
                a->shapeDirty = true;
            }
        } else if (r.ownActor) {
            RemoveFromWorld(*r.ownActor);
            r.ownActor.reset();
        }
        r.actor = nullptr;
        r.owner = nullptr;
    }

    void Attach(ColliderRec& r) {
        Collider* c = r.c;
        r.params = ParamsOf(*c, r.type);
        r.trigger = c->isTrigger;
        r.stamp = Stamp::Of(c->transform());
        r.geometryValid = false;
        Rigidbody* rb = OwnerOf(*c);
        BodyRec* br = Registered(rb);
        r.owner = rb;
        r.relKnown = false;
        r.onBodyTransform = rb && c->transform() == rb->transform();
        if (rb && !br) return;  // its body is disabled (or not enabled yet): not simulated
        if (r.type == ShapeType::Wheel) {
            auto* w = static_cast<WheelCollider*>(c);
            if (!br) return;  // a wheel needs a body
            auto& ws = br->actor->wheels;
            ws.push_back(w);
            std::sort(ws.begin(), ws.end(), [](WheelCollider* x, WheelCollider* y) {
                return x->GetInstanceID() < y->GetInstanceID();
            });
            r.actor = br->actor.get();
            return;
        }
        if (br && !c->isTrigger) {
            auto& cs = br->actor->colliders;
            cs.push_back(c);
            std::sort(cs.begin(), cs.end(),
                      [](Collider* x, Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
            br->actor->shapeDirty = true;
            r.actor = br->actor.get();
            return;
        }
        // A static collider or a trigger: an object of its own.
        auto a = std::make_unique<Actor>();
        a->kind = c->isTrigger ? Kind::Trigger : Kind::Static;
        a->rb = br ? rb : nullptr;
        a->colliders = {c};
        a->stamp = r.stamp;
        a->ownerActor = br ? br->actor.get() : nullptr;
        BuildSingle(*a, r);
        r.actor = a.get();
        r.ownActor = std::move(a);
        AddToWorld(*r.actor);
        if (r.actor->rb) PlaceAttachedTrigger(*r.actor, *br->actor);
    }

    // A static collider or a trigger is one shape of its own (bodies are compounds).
    void BuildSingle(Actor& a, ColliderRec& r) {
        a.childShapes.clear();
        auto shape = MakeShape(r.geo());
        shape->setUserPointer(r.c);
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape.get());
        obj->setUserPointer(&a);
        obj->setWorldTransform(WorldPose(r.geo()));
        obj->setFriction(r.c->friction);
        obj->setRestitution(r.c->bounciness);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (a.kind == Kind::Trigger) {
            flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                    (a.rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
        }
        obj->setCollisionFlags(flags);
        obj->forceActivationState(a.rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        a.shape = std::move(shape);
        a.object = std::move(obj);
        a.shapeDirty = false;
    }

    // An attached trigger follows its body: its pose in the body's frame, from the transforms.
    void PlaceAttachedTrigger(Actor& trig, const Actor& bodyActor) {
        auto& r = *colliders.at(trig.colliders[0]);
        btTransform bodyFrame = BodyFrame(bodyActor);
        trig.relative = bodyFrame.inverse() * WorldPose(r.geo());
        trig.object->setWorldTransform(WorldPose(r.geo()));
        if (trig.inWorld) world.updateSingleAabb(trig.object.get());
    }

    void ResolvePending() {
        if (unresolved.empty()) return;
        auto list = std::move(unresolved);
        unresolved.clear();
        std::vector<const Collider*> done;
        for (Collider* c : list) {
            if (std::find(done.begin(), done.end(), c) != done.end()) continue;
            done.push_back(c);
            auto it = colliders.find(c);
            if (it == colliders.end()) continue;
            auto& r = *it->second;
            if (!r.ref) continue;
            FireExitsOf(c, true);
            it = colliders.find(c);
            if (it == colliders.end() || !r.ref) continue;
            Detach(r);
            Attach(r);
        }
    }

    void MarkSubtree(Rigidbody& rb) {
        for (Collider* c : rb.GetComponentsInChildren<Collider>(true))
            if (colliders.count(c)) unresolved.push_back(c);
    }

    // ---- body shapes ---------------------------------------------------------------------------

    void RebuildBody(Actor& a) {
        Rigidbody* rb = a.rb;
        const Transform* bt = rb->transform();
        Quaternion bq = bt->rotation();
        Vector3 bp = bt->position();
        // Geometry in the body's rotation frame and the volume centroid.
        struct Local {
            Collider* c;
            Geometry g;
            Vector3 offset;
            Quaternion rot;
        };
        std::vector<Local> locals;
        Vector3 centroid;
        float volume = 0;
        for (Collider* c : a.colliders) {
            auto& r = *colliders.at(c);
            r.params = ParamsOf(*c, r.type);
            r.geometryValid = false;
            r.stamp = Stamp::Of(c->transform());
            const Geometry& g = r.geo();
            Local l{c, g, InvRotate(bq, g.center - bp), Quaternion::Inverse(bq) * g.rotation};
            float v = Volume(g);
            centroid += l.offset * v;
            volume += v;
            locals.push_back(l);
        }
        rb->autoCenterOfMass_ = volume > 0 ? centroid / volume : Vector3::zero();
        a.com = rb->centerOfMass();

        std::unique_ptr<btCollisionShape> shape;
        std::vector<std::unique_ptr<btCollisionShape>> children;
        if (locals.empty()) {
            shape = std::make_unique<btEmptyShape>();
        } else if (locals.size() == 1 && (locals[0].offset - a.com).sqrMagnitude() < 1e-10f &&
                   std::fabs(locals[0].rot.w) > 1.0f - 1e-7f) {
            // One collider at the centre of mass, unturned: the shape itself (cheaper than a compound).
            auto single = MakeShape(locals[0].g);
            single->setUserPointer(locals[0].c);
            shape = std::move(single);
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(locals.size()));
            for (auto& l : locals) {
                auto child = MakeShape(l.g);
                child->setUserPointer(l.c);
                compound->addChildShape(btTransform(Bt(l.rot), Bt(l.offset - a.com)), child.get());
                children.push_back(std::move(child));
            }
            shape = std::move(compound);
        }
        float friction = 0, bounce = 0;
        for (Collider* c : a.colliders) {
            friction += c->friction;
            bounce += c->bounciness;
        }
        if (!a.colliders.empty()) {
            friction /= static_cast<float>(a.colliders.size());
            bounce /= static_cast<float>(a.colliders.size());
        }

        if (!a.object) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get());
            auto body = std::make_unique<btRigidBody>(info);
            body->setUserPointer(&a);
            body->setFlags((body->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                           ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            body->setDamping(0, 0);
            body->setSleepingThresholds(0.1f, 0.1f);
            a.object = std::move(body);
            a.mass = -1;
            a.lastVelocity = rb->velocity;
            a.lastAngular = rb->angularVelocity;
        } else {
            if (a.inWorld)
                world.getPairCache()->cleanProxyFromPairs(a.object->getBroadphaseHandle(), &dispatcher);
            a.body()->setCollisionShape(shape.get());
        }
        a.shape = std::move(shape);
        a.childShapes = std::move(children);
        a.body()->setFriction(friction);
        a.body()->setRestitution(bounce);
        a.body()->setWorldTransform(BodyFrame(a));
        a.body()->setInterpolationWorldTransform(BodyFrame(a));
        a.stamp = Stamp::Of(bt);
        for (Collider* c : a.colliders)
            NoteRelative(*colliders.at(c), a);
        a.mass = -1;  // mass properties again
        ApplyBodySettings(a);
        a.shapeDirty = false;
        if (a.inWorld) world.updateSingleAabb(a.object.get());
        // Attached triggers keep their pose relative to the new frame.
        for (auto* r : colliderOrder)
            if (r->ownActor && r->ownActor->rb == rb) PlaceAttachedTrigger(*r->ownActor, a);
    }

    void ApplyBodySettings(Actor& a) {
        Rigidbody* rb = a.rb;
        btRigidBody* body = a.body();
        bool kin = rb->isKinematic;
        float mass = std::max(rb->mass, 1e-4f);
        if (a.mass != mass || a.kinematic != kin) {
            // A switch between kinematic and dynamic takes the body out of the world and back, so
            // that Bullet files it under the right list.
            bool readd = a.inWorld && a.kinematic != kin;
            if (readd) RemoveFromWorld(a);
            btVector3 inertia(0, 0, 0);
            if (a.colliders.empty()) {
                inertia = btVector3(1, 1, 1) * (0.1f * mass);
            } else {
                a.shape->calculateLocalInertia(mass, inertia);
            }
            rb->inertia_ = Ev(inertia);
            body->setMassProps(kin ? 0 : mass, kin ? btVector3(0, 0, 0) : inertia);
            body->updateInertiaTensor();
            int flags = body->getCollisionFlags() &
                        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
            if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setCollisionFlags(flags);
            if (kin)
                body->forceActivationState(DISABLE_DEACTIVATION);
            else if (body->getActivationState() == DISABLE_DEACTIVATION)
                body->forceActivationState(ACTIVE_TAG);
            a.mass = mass;
            a.kinematic = kin;
            a.settingsKnown = false;
            if (readd) AddToWorld(a);
        }
        if (!a.wheels.empty() && !kin && body->getActivationState() != DISABLE_DEACTIVATION)
            body->forceActivationState(DISABLE_DEACTIVATION);
        if (a.wheels.empty() && !kin && body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
        Vector3 gravity = rb->useGravity && !kin ? Physics::gravity() : Vector3::zero();
        auto c = rb->constraints;
        if (a.settingsKnown && gravity == a.gravity && c == a.constraints) return;
        a.settingsKnown = true;
        a.gravity = gravity;
        a.constraints = c;
        body->setGravity(Bt(gravity));
        body->setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                        HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                        HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        body->setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                         HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                         HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    }

    // ---- taking over outside changes ----------------------------------------------------------------

    // The body a collider moves with (its compound, or the owner of an attached trigger or wheel).
    static Actor* BodyOf(const ColliderRec& r) {
        if (r.actor && r.actor->kind == Kind::Body) return r.actor;
        if (r.ownActor && r.ownActor->ownerActor) return r.ownActor->ownerActor;
        return nullptr;
    }

    static void NoteRelative(ColliderRec& r, const Actor& body) {
        r.onBodyTransform = r.c->transform() == body.rb->transform();
        r.relWorld = r.stamp.world - body.stamp.world;
        r.relKnown = true;
    }

    // The collider's own settings changed (its scale comes with a transform change).
    static bool FieldsChanged(const ColliderRec& r) {
        const Collider* c = r.c;
        const ShapeParams& p = r.params;
        switch (r.type) {
            case ShapeType::Box: {
                auto* b = static_cast<const BoxCollider*>(c);
                return !(b->center == p.center) || !(b->size == p.size);
            }
            case ShapeType::Sphere: {
                auto* k = static_cast<const SphereCollider*>(c);
                return !(k->center == p.center) || k->radius != p.radius;
            }
            case ShapeType::Capsule: {
                auto* k = static_cast<const CapsuleCollider*>(c);
                return !(k->center == p.center) || k->radius != p.radius || k->height != p.height ||
                       std::clamp(k->direction, 0, 2) != p.direction;
            }
            case ShapeType::Wheel:
                return false;
        }
        return false;
    }

    // transformsSame: no transform changed since the last sync began, so the stamp still holds.
    void SyncCollider(ColliderRec& r, bool transformsSame) {
        Collider* c = r.c;
        if (c->isTrigger != r.trigger && r.type != ShapeType::Wheel) {
            unresolved.push_back(c);
            return;
        }
        Stamp s = transformsSame ? r.stamp : Stamp::Of(c->transform());
        bool moved = !(s == r.stamp);
        if (!moved && !FieldsChanged(r)) return;
        Actor* body = BodyOf(r);
        if (moved && body && r.relKnown && !FieldsChanged(r)) {
            // Carried along by its body only: nothing changes within the body.
            bool withBody = r.onBodyTransform ? s.world == body->stamp.world
                                              : s.own == r.stamp.own && s.parent == r.stamp.parent &&
                                                    s.world - body->stamp.world == r.relWorld;
            if (withBody) {
                r.stamp = s;
                r.geometryValid = false;
                return;
            }
        }
        if (moved && s.parent != r.stamp.parent) {
            // Re-parented: it may belong to another body now.
            if (OwnerOf(*c) != r.owner) {
                unresolved.push_back(c);
                return;
            }
        }
        ShapeParams p = ParamsOf(*c, r.type);
        bool reshaped = !(p == r.params);
        if (!moved && !reshaped) return;
        r.stamp = s;
        r.params = p;
        r.geometryValid = false;
        bool sizeChanged = reshaped;
        Actor* a = r.actor;
        if (!a || r.type == ShapeType::Wheel) {
            if (body) NoteRelative(r, *body);
            return;
        }
        const Geometry& g = r.geo();
        if (a->kind == Kind::Body) {
            if (sizeChanged) {
                a->shapeDirty = true;
                return;
            }
            // Moved within the body?
            auto* compound = dynamic_cast<btCompoundShape*>(a->shape.get());
            auto it = std::find(a->colliders.begin(), a->colliders.end(), c);
            if (it == a->colliders.end()) return;
            int index = static_cast<int>(it - a->colliders.begin());
            const Transform* bt = a->rb->transform();
            Quaternion bq = bt->rotation();
            Vector3 offset = InvRotate(bq, g.center - bt->position()) - a->com;
            Quaternion rot = Quaternion::Inverse(bq) * g.rotation;
            btTransform next(Bt(rot), Bt(offset));
            btTransform cur = compound ? compound->getChildTransform(index) : btTransform::getIdentity();
            if ((cur.getOrigin() - next.getOrigin()).length2() > 1e-8f ||
                std::fabs(std::fabs(cur.getRotation().dot(next.getRotation())) - 1.0f) > 1e-6f) {
                if (compound) {
                    compound->updateChildTransform(index, next, true);
                    if (a->inWorld) world.updateSingleAabb(a->object.get());
                } else {
                    a->shapeDirty = true;  // no longer at the centre: a compound next
                }
            }
            NoteRelative(r, *a);
            return;
        }
        if (sizeChanged) {
            bool was = a->inWorld;
            RemoveFromWorld(*a);
            BuildSingle(*a, r);
            if (was) AddToWorld(*a);
        }
        if (a->ownerActor) {
            PlaceAttachedTrigger(*a, *a->ownerActor);
            NoteRelative(r, *a->ownerActor);
        } else {
            a->object->setWorldTransform(WorldPose(g));
            if (a->inWorld) world.updateSingleAabb(a->object.get());
        }
    }

    void SyncBody(Actor& a, bool transformsSame) {
        Rigidbody* rb = a.rb;
        Vector3 wantCom = rb->centerOfMass();
        if (a.shapeDirty || !(wantCom == a.com)) {
            RebuildBody(a);
            return;
        }
        Stamp s = transformsSame ? a.stamp : Stamp::Of(rb->transform());
        a.teleported = false;
        if (!(s == a.stamp)) {
            a.teleported = true;
            // Teleported from outside: new pose, same velocity.
            btTransform frame = BodyFrame(a);
            a.body()->setWorldTransform(frame);
            a.body()->setInterpolationWorldTransform(frame);
            if (!rb->isKinematic) a.body()->activate(true);
            a.stamp = s;
            // Bullet refreshes the bounds of awake bodies as the step begins; queries need them now.
            if (a.inWorld && !stepping) world.updateSingleAabb(a.object.get());
        }
    }

    void Sync() {
        // Every stamp was brought up to date by the last sync; if no transform has changed since it
        // began, reading the transforms again would find the same stamps.
        bool transformsSame = syncedChanges == Transform::changeCount();
        syncedChanges = Transform::changeCount();
        ResolvePending();
        for (auto* b : bodyOrder)
            if (b->actor) SyncBody(*b->actor, transformsSame);
        for (auto* r : colliderOrder)
            if (r->ref) SyncCollider(*r, transformsSame);
        ResolvePending();
        for (auto* b : bodyOrder)
            if (b->actor && b->actor->shapeDirty) RebuildBody(*b->actor);
        // Attached triggers follow their teleported bodies.
        for (auto* r : colliderOrder) {
            Actor* t = r->ownActor.get();
            if (!t || !t->ownerActor || !t->ownerActor->teleported) continue;
            t->object->setWorldTransform(t->ownerActor->body()->getWorldTransform() * t->relative);
            if (t->inWorld && !stepping) world.updateSingleAabb(t->object.get());
        }
        for (auto* b : bodyOrder)
            if (b->actor) b->actor->teleported = false;
    }

    // Set while the sync at the start of a step runs (the step itself refreshes awake bounds).
    bool stepping = false;
    // Transform::changeCount() as the last sync began (none yet: the first sync reads everything).
    uint64_t syncedChanges = ~uint64_t{0};

    // ---- trigger overlaps found without Bullet's contact generation ---------------------------------

    struct TriggerHit {
        Collider* trigger;
        Collider* other;
        const Actor* triggerActor;
        const Actor* otherActor;
    };
    std::vector<TriggerHit> triggerHits;  // of the current step
    static inline Impl* steppingWorld = nullptr;

    // Box and sphere triggers are tested here; other pairs go through Bullet as usual.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        auto* a0 = static_cast<const Actor*>(o0->getUserPointer());
        auto* a1 = static_cast<const Actor*>(o1->getUserPointer());
        Impl* self = steppingWorld;
        if (self && a0 && a1 && (a0->trigger() || a1->trigger()) && self->TestTrigger(*a0, *a1)) return;
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    // Records the overlaps of a trigger pair; false when Bullet should handle the shapes.
    bool TestTrigger(const Actor& a0, const Actor& a1) {
        const Actor& trig = a0.trigger() ? a0 : a1;
        const Actor& other = a0.trigger() ? a1 : a0;
        Collider* tc = trig.colliders[0];
        ColliderRec& tr = *colliders.at(tc);
        size_t mark = triggerHits.size();
        for (Collider* oc : other.colliders) {
            if (!LayersCollide(*tc, *oc)) continue;
            auto hit = Overlap(tr.geo(), colliders.at(oc)->geo());
            if (!hit) {
                triggerHits.resize(mark);  // a shape this does not know: all of the pair to Bullet
                return false;
            }
            if (*hit) triggerHits.push_back({tc, oc, &trig, &other});
        }
        return true;
    }

    // ---- queries -------------------------------------------------------------------------------

    struct RayFilter {
        int layerMask = ~0;
        bool hitTriggers = true;
        const Actor* ignoreBody = nullptr;     // colliders of this body are not hit
        const WheelCollider* wheel = nullptr;  // only layers that collide with this wheel's
    };

    struct RayCandidates : btBroadphaseRayCallback {
        std::vector<Actor*> actors;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* a = static_cast<Actor*>(o->getUserPointer())) actors.push_back(a);
            return true;
        }
    };

    std::vector<RaycastHit> Cast(Vector3 origin, Vector3 direction, float maxDistance, const RayFilter& f,
                                 bool nearestOnly) {
        std::vector<RaycastHit> hits;
        float len = direction.magnitude();
        if (len < 1e-9f || !(maxDistance > 0)) return hits;
        Vector3 d = direction / len;
        float maxT = std::min(maxDistance, kMaxRayDistance);
        btVector3 from = Bt(origin), to = Bt(origin + d * maxT);
        RayCandidates cb;
        btVector3 dir = (to - from).normalized();
        cb.m_rayDirectionInverse[0] = dir[0] == 0 ? BT_LARGE_FLOAT : 1 / dir[0];
        cb.m_rayDirectionInverse[1] = dir[1] == 0 ? BT_LARGE_FLOAT : 1 / dir[1];
        cb.m_rayDirectionInverse[2] = dir[2] == 0 ? BT_LARGE_FLOAT : 1 / dir[2];
        cb.m_signs[0] = cb.m_rayDirectionInverse[0] < 0;
        cb.m_signs[1] = cb.m_rayDirectionInverse[1] < 0;
        cb.m_signs[2] = cb.m_rayDirectionInverse[2] < 0;
        cb.m_lambda_max = dir.dot(to - from);
        broadphase.rayTest(from, to, cb);
        for (Actor* a : cb.actors) {
            if (f.ignoreBody && (a == f.ignoreBody || (a->rb && a->rb == f.ignoreBody->rb))) continue;
            for (Collider* c : a->colliders) {
                if (!c->gameObject()) continue;
                int layer = c->gameObject()->layer;
                if (!LayerMask(f.layerMask).Contains(layer)) continue;
                if (c->isTrigger && !f.hitTriggers) continue;
                if (f.wheel && Physics::GetIgnoreLayerCollision(f.wheel->gameObject()->layer, layer))
                    continue;
                auto& r = *colliders.at(c);
                auto h = RayShape(origin, d, nearestOnly && !hits.empty() ? hits[0].distance : maxT, r.geo());
                if (!h) continue;
                RaycastHit hit;
                hit.point = origin + d * h->t;
                hit.normal = h->normal;
                hit.distance = h->t;
                hit.collider = c;
                hit.rigidbody = a->rb;
                hit.transform = a->rb ? a->rb->transform() : c->transform();
                if (nearestOnly) {
                    if (hits.empty())
                        hits.push_back(hit);
                    else if (hit.distance < hits[0].distance ||
                             (hit.distance == hits[0].distance &&
                              c->GetInstanceID() < hits[0].collider->GetInstanceID()))
                        hits[0] = hit;
                } else {
                    hits.push_back(hit);
                }
            }
        }
        std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
            if (x.distance != y.distance) return x.distance < y.distance;
            return x.collider->GetInstanceID() < y.collider->GetInstanceID();
        });
        return hits;
    }

    static bool HitTriggers(QueryTriggerInteraction q) {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    }

    // ---- the step ------------------------------------------------------------------------------

    struct StepForces {
        Vector3 force, torque;
    };

    void SimulateWheels(Actor& a, float dt, StepForces& out) {
        Rigidbody* rb = a.rb;
        btRigidBody* body = a.body();
        int count = 0;
        for (auto* w : a.wheels)
            if (w->isActiveAndEnabled()) ++count;
        if (count == 0) return;
        float g = Physics::gravity().magnitude();
        float sprung = rb->mass / static_cast<float>(count);
        // Pass 1: suspension rays.
        struct Contact {
            WheelCollider* w;
            RaycastHit hit;
            Vector3 up, mount;
        };
        std::vector<Contact> grounded;
        Vector3 comWorld = Ev(body->getCenterOfMassPosition());
        for (auto* w : a.wheels) {
            if (!w->isActiveAndEnabled()) continue;
            w->sprungMass_ = sprung;
            const Transform* t = w->transform();
            Vector3 up = t->up(), mount = t->TransformPoint(w->center);
            float rayLen = w->suspensionDistance + w->radius;
            RayFilter f;
            f.hitTriggers = false;
            f.ignoreBody = &a;
            f.wheel = w;
            auto hits = Cast(mount, -up, rayLen, f, true);
            if (hits.empty()) {
                w->grounded_ = false;
                w->compression_ = 0;
                float inertia = 0.5f * std::max(w->mass, 0.1f) * w->radius * w->radius;
                float brake = w->brakeTorque * (w->omega_ > 0 ? -1.0f : 1.0f);
                if (std::fabs(w->omega_) < 1e-3f) brake = 0;
                w->omega_ += (w->motorTorque + brake) / inertia * dt;
                w->omega_ *= std::max(0.0f, 1.0f - w->wheelDampingRate * dt);
                w->spinAngle_ = std::fmod(w->spinAngle_ + w->omega_ * dt * Mathf::Rad2Deg, 360.0f);
                continue;
            }
            grounded.push_back({w, hits[0], up, mount});
        }
        int n = static_cast<int>(grounded.size());
        for (auto& gc : grounded) {
            WheelCollider* w = gc.w;
            const RaycastHit& hit = gc.hit;
            float rayLen = w->suspensionDistance + w->radius;
            float c = rayLen - hit.distance;
            float prev = w->grounded_ ? w->compression_ : c;
            float target = Mathf::Clamp01(w->suspensionSpring.targetPosition) * w->suspensionDistance;
            float fz = w->suspensionSpring.spring * (c - target) +
                       w->suspensionSpring.damper * (c - prev) / dt + sprung * g;
            if (c > w->suspensionDistance)
                fz += 10.0f * w->suspensionSpring.spring * (c - w->suspensionDistance);
            fz = std::max(0.0f, fz);
            w->compression_ = std::min(c, w->suspensionDistance);
            w->grounded_ = true;

            Vector3 nrm = hit.normal;
            Quaternion steer = Quaternion::AngleAxis(w->steerAngle, gc.up);
            Vector3 fwd = steer * w->transform()->forward();
            fwd = (fwd - nrm * Vector3::Dot(fwd, nrm)).normalized();
            Vector3 side = Vector3::Cross(nrm, fwd).normalized();
            Vector3 contact = hit.point;
            btVector3 rel = Bt(contact) - Bt(comWorld);
            Vector3 v = Ev(body->getVelocityInLocalPoint(rel));
            if (hit.rigidbody) v -= hit.rigidbody->GetPointVelocity(contact);
            float vLong = Vector3::Dot(v, fwd), vLat = Vector3::Dot(v, side);
            float denomLong = body->computeImpulseDenominator(Bt(contact), Bt(fwd));
            float denomLat = body->computeImpulseDenominator(Bt(contact), Bt(side));
            float mLong = denomLong > 0 ? 1.0f / denomLong / static_cast<float>(n) : 0;
            float mLat = denomLat > 0 ? 1.0f / denomLat / static_cast<float>(n) : 0;

            // Longitudinal: drive, brake, rolling resistance, within the grip.
            float r = std::max(w->radius, 0.05f);
            float drive = w->motorTorque / r;
            float stopForce = std::fabs(vLong) * mLong / dt;  // what stops the wheel in one step
            float brake = std::max(0.0f, w->brakeTorque) / r;
            float roll = 0.012f * fz;
            float resist = std::min(brake + roll, stopForce + std::fabs(drive) * (brake > 0 ? 1.0f : 0.0f));
            float fx = drive - (vLong >= 0 ? 1.0f : -1.0f) * resist;
            if (std::fabs(vLong) < 0.05f && brake > 0 && std::fabs(drive) <= brake) fx = -vLong * mLong / dt;
            float muLong = w->forwardFriction.extremumValue * w->forwardFriction.stiffness;
            float gripLong = muLong * fz;
            float forwardSlip = 0;
            if (std::fabs(fx) > gripLong) {
                forwardSlip = (std::fabs(fx) - gripLong) / std::max(gripLong, 1.0f);
                fx = fx > 0 ? gripLong : -gripLong;
            }
            // Lateral: slip-angle friction, never more than stops the slide this step.
            float slipLat = vLat / std::max(std::fabs(vLong), 1.0f);
            float fy = -(vLat >= 0 ? 1.0f : -1.0f) * w->sidewaysFriction.Evaluate(slipLat) * fz;
            float latCap = std::fabs(vLat) * mLat / dt;
            if (std::fabs(fy) > latCap) fy = fy > 0 ? latCap : -latCap;
            // Friction circle.
            float muMax = std::max(muLong, w->sidewaysFriction.extremumValue * w->sidewaysFriction.stiffness);
            float total = std::sqrt(fx * fx + fy * fy), limit = muMax * fz;
            if (total > limit && total > 0) {
                fx *= limit / total;
                fy *= limit / total;
            }

            Vector3 app = contact + gc.up * w->forceAppPointDistance;
            Vector3 tyre = fwd * fx + side * fy;
            Vector3 susp = gc.up * fz;
            out.force += tyre + susp;
            out.torque += Vector3::Cross(app - comWorld, tyre) + Vector3::Cross(contact - comWorld, susp);
            if (hit.rigidbody && !hit.rigidbody->isKinematic) {
                hit.rigidbody->AddForceAtPosition(-(tyre + susp), contact);
            }

            // Wheel spin: rolling, or spinning up when the drive overcomes the grip.
            float rollOmega = vLong / r;
            if (forwardSlip > 0 && std::fabs(drive) > std::fabs(fx) && brake < std::fabs(drive)) {
                float inertia = 0.5f * std::max(w->mass, 0.1f) * r * r;
                w->omega_ += (w->motorTorque - fx * r) / inertia * dt;
                float maxOmega = std::fabs(rollOmega) + 60.0f;
                w->omega_ = std::clamp(w->omega_, -maxOmega, maxOmega);
            } else if (forwardSlip > 0 && brake > std::fabs(drive)) {
                w->omega_ = Mathf::MoveTowards(w->omega_, 0, 200.0f * dt);  // locked
            } else {
                w->omega_ = rollOmega;
            }
            w->spinAngle_ = std::fmod(w->spinAngle_ + w->omega_ * dt * Mathf::Rad2Deg, 360.0f);

            WheelHit& wh = w->hit_;
            wh.point = contact;
            wh.normal = nrm;
            wh.forwardDir = fwd;
            wh.sidewaysDir = side;
            wh.force = fz;
            wh.forwardSlip = (w->omega_ * r - vLong) / std::max(std::fabs(vLong), 1.0f);
            wh.sidewaysSlip = slipLat;
            wh.collider = hit.collider;
        }
    }

    void PreStep(float dt) {
        btVector3 gravity = Bt(Physics::gravity());
        world.setGravity(gravity);
        for (auto* br : bodyOrder) {
            Actor& a = *br->actor;
            Rigidbody* rb = a.rb;
            btRigidBody* body = a.body();
            ApplyBodySettings(a);
            a.moved = false;
            if (rb->isKinematic) {
                btTransform cur = body->getWorldTransform();
                body->setInterpolationWorldTransform(cur);
                if (rb->movePosition_ || rb->moveRotation_) {
                    Quaternion q = rb->moveRotation_ ? *rb->moveRotation_ : rb->rotation();
                    Vector3 p = rb->movePosition_ ? *rb->movePosition_ : rb->position();
                    body->setWorldTransform(btTransform(Bt(q), Bt(p + Rotate(q, a.com))));
                    a.moved = true;
                }
                rb->movePosition_.reset();
                rb->moveRotation_.reset();
                ClearPending(*rb);
                a.preVelocity = Vector3::zero();
                a.preAngular = Vector3::zero();
                a.preCom = Ev(body->getCenterOfMassPosition());
                continue;
            }
            if (rb->movePosition_ || rb->moveRotation_) {
                Quaternion q = rb->moveRotation_ ? *rb->moveRotation_ : rb->rotation();
                Vector3 p = rb->movePosition_ ? *rb->movePosition_ : rb->position();
                btTransform frame(Bt(q), Bt(p + Rotate(q, a.com)));
                body->setWorldTransform(frame);
                body->setInterpolationWorldTransform(frame);
                a.moved = true;
                rb->movePosition_.reset();
                rb->moveRotation_.reset();
                body->activate(true);
            }
            if (rb->sleepRequest_) {
                rb->sleepRequest_ = false;
                if (a.wheels.empty()) {
                    body->setLinearVelocity(btVector3(0, 0, 0));
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->forceActivationState(ISLAND_SLEEPING);
                    a.lastVelocity = rb->velocity = Vector3::zero();
                    a.lastAngular = rb->angularVelocity = Vector3::zero();
                }
            }
            if (rb->wakeRequest_) {
                rb->wakeRequest_ = false;
                body->activate(true);
            }
            Vector3 v = rb->velocity, w = rb->angularVelocity;
            bool touched = !(v == a.lastVelocity) || !(w == a.lastAngular);
            float m = std::max(rb->mass, 1e-4f);
            btMatrix3x3 invI = body->getInvInertiaTensorWorld();
            auto applyInvI = [&](Vector3 t) { return Ev(invI * Bt(t)); };
            bool pending = !(rb->impulse_ == Vector3::zero()) || !(rb->velocityChange_ == Vector3::zero()) ||
                           !(rb->angularImpulse_ == Vector3::zero()) ||
                           !(rb->angularVelocityChange_ == Vector3::zero()) ||
                           !(rb->force_ == Vector3::zero()) || !(rb->torque_ == Vector3::zero()) ||
                           !(rb->acceleration_ == Vector3::zero()) ||
                           !(rb->angularAcceleration_ == Vector3::zero());
            if ((touched || pending) && !body->isActive()) body->activate(true);
            if (!body->isActive()) {
                ClearPending(*rb);
                a.preVelocity = v;
                a.preAngular = w;
                a.preCom = Ev(body->getCenterOfMassPosition());
                continue;
            }
            v += rb->velocityChange_ + rb->impulse_ / m;
            w += rb->angularVelocityChange_ + applyInvI(rb->angularImpulse_);
            body->setLinearVelocity(Bt(v));
            body->setAngularVelocity(Bt(w));
            StepForces f{rb->force_, rb->torque_};
            if (!a.wheels.empty()) SimulateWheels(a, dt, f);
            v += (f.force / m + rb->acceleration_) * dt;
            w += (applyInvI(f.torque) + rb->angularAcceleration_) * dt;
            v = v / (1.0f + std::max(0.0f, rb->drag) * dt);
            w = w / (1.0f + std::max(0.0f, rb->angularDrag) * dt);
            auto c = rb->constraints;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
            float wm = w.magnitude(), wmax = std::max(0.0f, rb->maxAngularVelocity);
            if (wm > wmax && wm > 0) w = w * (wmax / wm);
            body->setLinearVelocity(Bt(v));
            body->setAngularVelocity(Bt(w));
            ClearPending(*rb);
            a.preVelocity = v;
            a.preAngular = w;
            a.preCom = Ev(body->getCenterOfMassPosition());
        }
    }

    static void ClearPending(Rigidbody& rb) {
        rb.force_ = rb.torque_ = rb.acceleration_ = rb.angularAcceleration_ = Vector3::zero();
        rb.impulse_ = rb.angularImpulse_ = rb.velocityChange_ = rb.angularVelocityChange_ = Vector3::zero();
    }

    void PostStep() {
        for (auto* br : bodyOrder) {
            Actor& a = *br->actor;
            Rigidbody* rb = a.rb;
            btRigidBody* body = a.body();
            Transform* t = rb->transform();
            uint64_t before = t->version();
            if (!rb->isKinematic || a.moved) {
                const btTransform& frame = body->getWorldTransform();
                Quaternion q = Eq(frame.getRotation()).normalized();
                Vector3 p = Ev(frame.getOrigin()) - Rotate(q, a.com);
                t->SetPositionAndRotation(p, q);
            }
            Vector3 w = Ev(body->getAngularVelocity());
            float wm = w.magnitude(), wmax = std::max(0.0f, rb->maxAngularVelocity);
            if (!rb->isKinematic && wm > wmax && wm > 0) {
                w = w * (wmax / wm);
                body->setAngularVelocity(Bt(w));
            }
            rb->velocity = Ev(body->getLinearVelocity());
            rb->angularVelocity = w;
            a.lastVelocity = rb->velocity;
            a.lastAngular = rb->angularVelocity;
            rb->sleeping_ = !rb->isKinematic && body->getActivationState() == ISLAND_SLEEPING;
            // The write-back is ours, not a move from outside: the stamps follow it.
            a.postShift = t->version() - before;
            a.stamp.own += a.postShift;
            a.stamp.world += a.postShift;
        }
        for (auto* r : colliderOrder) {
            if (!r->ref) continue;
            Actor* body = BodyOf(*r);
            if (!body || body->postShift == 0) continue;
            r->stamp.world += body->postShift;
            if (r->onBodyTransform) r->stamp.own += body->postShift;
            r->geometryValid = false;
        }
        for (auto* r : colliderOrder) {
            Actor* t = r->ownActor.get();
            if (t && t->ownerActor)
                t->object->setWorldTransform(t->ownerActor->body()->getWorldTransform() * t->relative);
        }
        world.updateAabbs();
    }

    // ---- contacts and callbacks ------------------------------------------------------------------

    static Vector3 PointVelocity(const Actor* a, Vector3 p) {
        if (!a || a->kind != Kind::Body) return Vector3::zero();
        return a->preVelocity + Vector3::Cross(a->preAngular, p - a->preCom);
    }

    struct Raw {
        PairKey key;
        Collider* ca;
        Collider* cb;
        const Actor* aa;
        const Actor* ab;
        bool trigger;
        PointData pt;
        float impulse;  // along the normal towards a
    };
    std::vector<Raw> raws;  // reused from step to step

    void Gather(std::vector<Pair>& outContacts, std::vector<Pair>& outOverlaps) {
        raws.clear();
        outContacts.clear();
        outOverlaps.clear();
        int nm = dispatcher.getNumManifolds();
        for (int i = 0; i < nm; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int np = m->getNumContacts();
            if (np == 0) continue;
            auto* a0 = static_cast<const Actor*>(m->getBody0()->getUserPointer());
            auto* a1 = static_cast<const Actor*>(m->getBody1()->getUserPointer());
            if (!a0 || !a1) continue;
            bool trigger = a0->trigger() || a1->trigger();
            if (trigger) {
                if (!a0->owner() && !a1->owner()) continue;
            } else if (!a0->dynamic() && !a1->dynamic()) {
                continue;
            }
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                float dist = p.getDistance();
                if (dist > kKeepDistance) continue;
                if (trigger && dist > 0) continue;
                Collider* c0 = a0->ColliderAt(p.m_index0);
                Collider* c1 = a1->ColliderAt(p.m_index1);
                if (!c0 || !c1 || c0 == c1 || !LayersCollide(*c0, *c1)) continue;
                Vector3 nB = Ev(p.m_normalWorldOnB);  // from body1 towards body0
                Raw r;
                r.trigger = trigger;
                r.impulse = p.getAppliedImpulse();
                if (c0->GetInstanceID() < c1->GetInstanceID()) {
                    r.key = {c0->GetInstanceID(), c1->GetInstanceID()};
                    r.ca = c0;
                    r.cb = c1;
                    r.aa = a0;
                    r.ab = a1;
                    r.pt = {Ev(p.getPositionWorldOnB()), nB, dist};
                } else {
                    r.key = {c1->GetInstanceID(), c0->GetInstanceID()};
                    r.ca = c1;
                    r.cb = c0;
                    r.aa = a1;
                    r.ab = a0;
                    r.pt = {Ev(p.getPositionWorldOnA()), -nB, dist};
                }
                raws.push_back(r);
            }
        }
        for (const TriggerHit& h : triggerHits) {
            if (!h.triggerActor->owner() && !h.otherActor->owner()) continue;
            Raw r;
            r.trigger = true;
            r.impulse = 0;
            bool first = h.trigger->GetInstanceID() < h.other->GetInstanceID();
            r.ca = first ? h.trigger : h.other;
            r.cb = first ? h.other : h.trigger;
            r.aa = first ? h.triggerActor : h.otherActor;
            r.ab = first ? h.otherActor : h.triggerActor;
            r.key = {r.ca->GetInstanceID(), r.cb->GetInstanceID()};
            Vector3 pa = colliders.at(r.ca)->geo().center, pb = colliders.at(r.cb)->geo().center;
            r.pt = {(pa + pb) * 0.5f, (pa - pb).normalized(), 0};
            raws.push_back(r);
        }
        std::stable_sort(raws.begin(), raws.end(), [](const Raw& x, const Raw& y) {
            if (x.trigger != y.trigger) return x.trigger < y.trigger;
            return x.key < y.key;
        });
        for (size_t i = 0; i < raws.size();) {
            Pair pair;
            pair.key = raws[i].key;
            pair.ca = raws[i].ca;
            pair.cb = raws[i].cb;
            bool trigger = raws[i].trigger;
            size_t j = i;
            for (; j < raws.size() && raws[j].trigger == trigger && raws[j].key == pair.key; ++j) {
                if (pair.pointCount < kMaxPoints)
                    pair.points[static_cast<size_t>(pair.pointCount++)] = raws[j].pt;
                pair.impulseOnA += raws[j].pt.normal * raws[j].impulse;
                pair.minDistance = std::min(pair.minDistance, raws[j].pt.separation);
            }
            Vector3 p0 = pair.points[0].point;
            pair.relVelocity = PointVelocity(raws[i].aa, p0) - PointVelocity(raws[i].ab, p0);
            (trigger ? outOverlaps : outContacts).push_back(pair);
            i = j;
        }
    }

    enum class Phase { Enter, Stay, Exit };

    struct Event {
        Phase phase;
        bool trigger;
        Pair pair;
    };

    // The registered collider behind a pointer and id of this step, or null once it left the world
    // (pointers in pairs are checked here before any use).
    ColliderRec* Live(const Collider* c, int64_t id) {
        auto it = colliders.find(c);
        if (it == colliders.end() || !it->second->ref || it->second->c->GetInstanceID() != id) return nullptr;
        return it->second.get();
    }

    // The behaviours of an object, cached while its component list stays the same.
    struct ReceiverList {
        std::shared_ptr<std::vector<Ref<Behaviour>>> list;
        size_t count = 0;
        const Component* last = nullptr;
    };
    std::unordered_map<const GameObject*, ReceiverList> receivers;

    std::shared_ptr<std::vector<Ref<Behaviour>>> BehavioursOf(GameObject* go) {
        const auto& comps = go->components();
        auto& entry = receivers[go];
        if (!entry.list || entry.count != comps.size() ||
            entry.last != (comps.empty() ? nullptr : comps.back().get())) {
            auto list = std::make_shared<std::vector<Ref<Behaviour>>>();
            for (auto& comp : comps) {
                auto* b = dynamic_cast<Behaviour*>(comp.get());
                // The physics components themselves have nothing to hear.
                if (!b || dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b)) continue;
                list->emplace_back(b);
            }
            entry.list = std::move(list);
            entry.count = comps.size();
            entry.last = comps.empty() ? nullptr : comps.back().get();
        }
        return entry.list;
    }

    static Collision MakeCollision(const Pair& p, bool sideA, Phase phase, Rigidbody* rbA, Rigidbody* rbB) {
        Collision c;
        Collider* self = sideA ? p.ca : p.cb;
        Collider* other = sideA ? p.cb : p.ca;
        c.collider = other;
        c.gameObject = other->gameObject();
        c.rigidbody = sideA ? rbB : rbA;
        c.transform = c.rigidbody ? c.rigidbody->transform() : other->transform();
        c.thisCollider = self;
        float s = sideA ? 1.0f : -1.0f;
        if (phase != Phase::Exit) {
            c.contacts.reserve(static_cast<size_t>(p.pointCount));
            for (int i = 0; i < p.pointCount; ++i) {
                const PointData& pt = p.points[static_cast<size_t>(i)];
                c.contacts.push_back({pt.point, pt.normal * s, pt.separation, self, other});
            }
            c.impulse = p.impulseOnA * s;
        }
        c.relativeVelocity = p.relVelocity * s;
        return c;
    }

    // Calls the callback on each enabled behaviour of the collider's object and of its body's
    // object, for both colliders of the pair, while both stay in the world.
    void Deliver(const Event& e) {
        const Pair& p = e.pair;
        for (int side = 0; side < 2; ++side) {
            ColliderRec* ra = Live(p.ca, p.key.a);
            ColliderRec* rb = Live(p.cb, p.key.b);
            if (!ra || !rb || !ra->actor || !rb->actor) return;
            Rigidbody* bodyA = ra->actor->rb;
            Rigidbody* bodyB = rb->actor->rb;
            Collider* self = side == 0 ? p.ca : p.cb;
            Collider* other = side == 0 ? p.cb : p.ca;
            Rigidbody* selfBody = side == 0 ? bodyA : bodyB;
            GameObject* objects[2] = {self->gameObject(), nullptr};
            if (selfBody && selfBody->gameObject() != objects[0]) objects[1] = selfBody->gameObject();
            std::optional<Collision> col;
            if (!e.trigger) col = MakeCollision(p, side == 0, e.phase, bodyA, bodyB);
            Ref<GameObject> second(objects[1]);
            for (int k = 0; k < 2; ++k) {
                GameObject* go = k == 0 ? objects[0] : second.get();
                if (!go) continue;
                if (k == 1 && (!Live(p.ca, p.key.a) || !Live(p.cb, p.key.b))) return;
                auto list = BehavioursOf(go);
                for (auto& b : *list) {
                    if (!b || !b->isActiveAndEnabled()) continue;
                    if (!Live(p.ca, p.key.a) || !Live(p.cb, p.key.b)) return;
                    if (e.trigger) {
                        if (e.phase == Phase::Enter) b->OnTriggerEnter(*other);
                        if (e.phase == Phase::Stay) b->OnTriggerStay(*other);
                        if (e.phase == Phase::Exit) b->OnTriggerExit(*other);
                    } else {
                        if (e.phase == Phase::Enter) b->OnCollisionEnter(*col);
                        if (e.phase == Phase::Stay) b->OnCollisionStay(*col);
                        if (e.phase == Phase::Exit) b->OnCollisionExit(*col);
                    }
                }
            }
        }
    }

    // Compares the new pairs with the last step's and lists the callbacks, in key order.
    static void Diff(std::vector<Pair>& prev, std::vector<Pair>& next, bool trigger, std::vector<Event>& out,
                     std::vector<Pair>& kept) {
        kept.clear();
        size_t i = 0, j = 0;
        while (i < prev.size() || j < next.size()) {
            if (j >= next.size() || (i < prev.size() && prev[i].key < next[j].key)) {
                out.push_back({Phase::Exit, trigger, prev[i]});
                ++i;
            } else if (i >= prev.size() || next[j].key < prev[i].key) {
                // A new contact begins once the shapes touch; an existing one lasts a little longer.
                if (trigger || next[j].minDistance <= kTouchDistance) {
                    out.push_back({Phase::Enter, trigger, next[j]});
                    kept.push_back(next[j]);
                }
                ++j;
            } else {
                out.push_back({Phase::Stay, trigger, next[j]});
                kept.push_back(next[j]);
                ++i;
                ++j;
            }
        }
        std::swap(prev, kept);
    }

    std::vector<Pair> newContacts, newOverlaps, scratch;
    std::vector<Event> events;

    void Callbacks() {
        Gather(newContacts, newOverlaps);
        events.clear();
        Diff(overlaps, newOverlaps, true, events, scratch);
        Diff(contacts, newContacts, false, events, scratch);
        for (auto& e : events) {
            if (e.phase != Phase::Exit) {
                // Skip pairs that left the world during an earlier callback of this step.
                auto& list = e.trigger ? overlaps : contacts;
                auto it = std::lower_bound(list.begin(), list.end(), e.pair.key,
                                           [](const Pair& p, const PairKey& k) { return p.key < k; });
                if (it == list.end() || !(it->key == e.pair.key)) continue;
            }
            Deliver(e);
        }
    }

    // A collider leaves the world: its pairs end now.
    void FireExitsOf(const Collider* c, bool deliver) {
        std::vector<Event> ending;
        auto take = [&](std::vector<Pair>& list, bool trigger) {
            for (auto it = list.begin(); it != list.end();) {
                if (it->ca == c || it->cb == c) {
                    ending.push_back({Phase::Exit, trigger, *it});
                    it = list.erase(it);
                } else {
                    ++it;
                }
            }
        };
        take(overlaps, true);
        take(contacts, false);
        if (!deliver) return;
        for (auto& e : ending)
            Deliver(e);
    }

    void FireExitsOfBody(const Rigidbody* rb) {
        std::vector<const Collider*> list;
        for (auto* r : colliderOrder)
            if (r->actor && (r->actor->rb == rb)) list.push_back(r->c);
        for (auto* c : list)
            FireExitsOf(c, true);
    }

    void Forget(const GameObject* go) { receivers.erase(go); }
};

// ================================================================================================

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
    auto& map = impl_->colliders;
    if (map.count(&c)) return;
    auto rec = std::make_unique<Impl::ColliderRec>();
    rec->c = &c;
    rec->ref = &c;
    rec->type = TypeOf(c);
    impl_->colliderOrder.push_back(rec.get());
    map[&c] = std::move(rec);
    impl_->unresolved.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    auto& map = impl_->colliders;
    auto it = map.find(&c);
    if (it == map.end()) return;
    impl_->FireExitsOf(&c, true);
    it = map.find(&c);
    if (it == map.end()) return;
    impl_->Detach(*it->second);
    std::erase(impl_->colliderOrder, it->second.get());
    std::erase(impl_->unresolved, &c);
    map.erase(it);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    auto& map = impl_->bodies;
    if (map.count(&rb)) return;
    auto rec = std::make_unique<Impl::BodyRec>();
    rec->rb = &rb;
    rec->actor = std::make_unique<Impl::Actor>();
    rec->actor->kind = Impl::Kind::Body;
    rec->actor->rb = &rb;
    impl_->RebuildBody(*rec->actor);
    impl_->AddToWorld(*rec->actor);
    impl_->bodyOrder.push_back(rec.get());
    map[&rb] = std::move(rec);
    impl_->MarkSubtree(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    auto& map = impl_->bodies;
    auto it = map.find(&rb);
    if (it == map.end()) return;
    impl_->FireExitsOfBody(&rb);
    it = map.find(&rb);
    if (it == map.end()) return;
    Impl::Actor* actor = it->second->actor.get();
    // Its colliders are detached now and attach again (to nothing, a parent body or as static
    // colliders) at the next sync.
    for (auto* r : impl_->colliderOrder) {
        if (r->actor == actor || (r->ownActor && r->ownActor->rb == &rb)) {
            impl_->Detach(*r);
            impl_->unresolved.push_back(r->c);
        }
    }
    impl_->RemoveFromWorld(*actor);
    std::erase(impl_->bodyOrder, it->second.get());
    map.erase(it);
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

void PhysicsWorld::OnFixedStep(float dt) {
    if (!(dt > 0)) return;
    ++stepCount_;
    impl_->stepping = true;
    impl_->Sync();
    impl_->stepping = false;
    impl_->PreStep(dt);
    impl_->triggerHits.clear();
    Impl::steppingWorld = impl_.get();
    impl_->world.stepSimulation(dt, 0, dt);
    Impl::steppingWorld = nullptr;
    impl_->PostStep();
    impl_->Callbacks();
}

void PhysicsWorld::OnSceneUnloaded() {}

void PhysicsWorld::OnObjectDestroyed(GameObject& go) {
    impl_->Forget(&go);
}

void PhysicsWorld::OnComponentDestroyed(Component& c) {
    if (c.gameObject()) impl_->Forget(c.gameObject());
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                int layerMask, QueryTriggerInteraction triggers) {
    impl_->Sync();
    Impl::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = Impl::HitTriggers(triggers);
    auto hits = impl_->Cast(origin, direction, maxDistance, f, true);
    if (hits.empty()) return std::nullopt;
    return hits[0];
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    impl_->Sync();
    Impl::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = Impl::HitTriggers(triggers);
    return impl_->Cast(origin, direction, maxDistance, f, false);
}

}  // namespace engine
