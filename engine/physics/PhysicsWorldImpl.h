// The physics world's insides, shared by its source files (body sync, the step, wheels, contacts,
// queries). Private to engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using namespace physics_detail;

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
        int members = 0;              // Body: colliders, wheels and triggers that move with it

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
        size_t order = 0;              // place in colliderOrder (see ListMoved)
        uint64_t listedIn = 0;
        const Transform* watchedOn = nullptr;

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
        size_t order = 0;  // place in bodyOrder (see ListMoved)
        uint64_t listedIn = 0;
        const Transform* watchedOn = nullptr;
    };

    // The records on each watched transform (a transform swapped for another since, as a rect
    // transform is, is no longer found here: ListMoved then gives up).
    struct Watched {
        std::vector<ColliderRec*> colliders;
        BodyRec* body = nullptr;
        int count() const { return static_cast<int>(colliders.size()) + (body ? 1 : 0); }
    };
    std::unordered_map<const Transform*, Watched> watched;
    void Watch(ColliderRec& r);
    void Unwatch(ColliderRec& r);
    void Watch(BodyRec& b);
    void Unwatch(BodyRec& b);
    template <typename F>
    void Forget(const Transform* t, F&& drop) {
        auto it = watched.find(t);
        if (it == watched.end()) return;
        drop(it->second);
        if (it->second.count() == 0) watched.erase(it);
    }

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

    Impl();

    ~Impl();

    // ---- world membership ----------------------------------------------------------------------

    void RemoveFromWorld(Actor& a);

    void AddToWorld(Actor& a);

    // The pose of a collider's frame for Bullet.
    static btTransform WorldPose(const Geometry& g) { return btTransform(Bt(g.rotation), Bt(g.center)); }

    btTransform BodyFrame(const Actor& a) const;

    // ---- resolution: which actor a collider belongs to -----------------------------------------------

    static Rigidbody* OwnerOf(const Collider& c) { return c.attachedRigidbody(); }

    BodyRec* Registered(Rigidbody* rb);

    void Detach(ColliderRec& r);

    void Attach(ColliderRec& r);

    // A static collider or a trigger is one shape of its own (bodies are compounds).
    void BuildSingle(Actor& a, ColliderRec& r);

    // An attached trigger follows its body: its pose in the body's frame, from the transforms.
    void PlaceAttachedTrigger(Actor& trig, const Actor& bodyActor);

    void ResolvePending();

    void MarkSubtree(Rigidbody& rb);

    // ---- body shapes ---------------------------------------------------------------------------

    void RebuildBody(Actor& a);

    void ApplyBodySettings(Actor& a);

    // ---- taking over outside changes ----------------------------------------------------------------

    // The body a collider moves with (its compound, or the owner of an attached trigger or wheel).
    static Actor* BodyOf(const ColliderRec& r);

    static void NoteRelative(ColliderRec& r, const Actor& body);

    // The collider's own settings changed (its scale comes with a transform change).
    static bool FieldsChanged(const ColliderRec& r);

    // transformsSame: no transform changed since the last sync began, so the stamp still holds.
    void SyncCollider(ColliderRec& r, bool transformsSame);

    void SyncBody(Actor& a, bool transformsSame);

    // A body whose shape must be built again (a collider left it, its centre of mass was set).
    bool BodyShapesDue() const;

    void Sync();

    // The bodies and colliders that the transforms changed since the last sync carry, in
    // registration order (from Transform's list of touched watched transforms); false when the
    // list can't be read so (a full sync is due).
    bool ListMoved();
    std::vector<Actor*> movedBodies;
    std::vector<ColliderRec*> movedColliders;
    std::vector<BodyRec*> movedBodyRecs;
    std::vector<Transform*> moveStack;
    uint64_t listRound = 0;
    uint64_t orderedAt = ~uint64_t{0};  // `membership` as the order fields were numbered

    // Set while the sync at the start of a step runs (the step itself refreshes awake bounds).
    bool stepping = false;
    // Transform::changeCount() as the last sync began (none yet: the first sync reads everything).
    uint64_t syncedChanges = ~uint64_t{0};
    // ColliderEdits::count() as the last sync began.
    uint64_t syncedEdits = ~uint64_t{0};
    // Rigidbody::centerEdits() as the last sync ended.
    uint64_t syncedCenters = ~uint64_t{0};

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
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

    // Records the overlaps of a trigger pair; false when Bullet should handle the shapes.
    bool TestTrigger(const Actor& a0, const Actor& a1);

    // ---- queries -------------------------------------------------------------------------------

    struct RayFilter {
        int layerMask = ~0;
        bool hitTriggers = true;
        const Actor* ignoreBody = nullptr;     // colliders of this body are not hit
        const WheelCollider* wheel = nullptr;  // only layers that collide with this wheel's
    };

    // A ray as the broadphase tests it (Bullet's inverse direction, signs and length), with the unit
    // direction and length the shapes are tested with.
    struct Ray {
        Vector3 origin, d;
        float maxT = 0;
        btVector3 from{0, 0, 0}, to{0, 0, 0}, inverse{0, 0, 0};
        unsigned int signs[3] = {0, 0, 0};
        btScalar lambdaMax = 0;
        bool valid = false;  // false for a zero direction or length: it hits nothing
    };
    static Ray MakeRay(Vector3 origin, Vector3 direction, float maxDistance);
    // A box around the ray that holds every box the broadphase could find the ray to meet.
    static btDbvtVolume Reach(const Ray& ray);
    // The broadphase leaves within `box` into `leaves` (cleared first), from both of its trees.
    void LeavesWithin(const btDbvtVolume& box, std::vector<const btDbvtNode*>& leaves);

    // The hits along the ray, nearest first, into `hits` (cleared first); with nearestOnly at most one.
    void Cast(Vector3 origin, Vector3 direction, float maxDistance, const RayFilter& f, bool nearestOnly,
              std::vector<RaycastHit>& hits);
    // The same for a ray whose broadphase leaves were gathered already (from a box that holds its
    // Reach); several rays close together share one gathering.
    void Cast(const Ray& ray, const std::vector<const btDbvtNode*>& leaves, const RayFilter& f,
              bool nearestOnly, std::vector<RaycastHit>& hits);
    // Buffers reused by the queries of one world (a query calls no outside code, so none nests).
    std::vector<const btDbvtNode*> rayLeaves;
    std::vector<Actor*> rayActors;
    std::vector<RaycastHit> rayHits;

    static bool HitTriggers(QueryTriggerInteraction q);

    // ---- the step ------------------------------------------------------------------------------

    struct StepForces {
        Vector3 force, torque;
    };

    void SimulateWheels(Actor& a, float dt, StepForces& out);
    struct WheelContact {
        WheelCollider* w;
        RaycastHit hit;
        Quaternion rotation;  // of the wheel's transform
        Vector3 up, mount;
    };
    struct WheelProbe {
        WheelCollider* w;
        Quaternion rotation;
        Vector3 up, mount;
        Ray ray;
    };
    // Reused from step to step.
    std::vector<WheelProbe> wheelProbes;
    std::vector<WheelContact> wheelContacts;
    static void SpinInTheAir(WheelCollider& wheel, float dt);
    static void GroundedWheel(const WheelContact& contact, btRigidBody* body, const Vector3& comWorld,
                              float sprung, float g, int n, float dt, StepForces& out);

    void PreStep(float dt);

    static void ClearPending(Rigidbody& rb);

    void PostStep();

    // What the write-back after a step touches, in registration order: the colliders that move with
    // a body and the triggers attached to one. Listed again whenever a collider joins, leaves or is
    // attached anew (`membership` counts those changes).
    uint64_t membership = 0;
    uint64_t membersListedAt = ~uint64_t{0};
    std::vector<ColliderRec*> bodyMembers;
    std::vector<ColliderRec*> attachedTriggers;
    void ListBodyMembers();

    // ---- contacts and callbacks ------------------------------------------------------------------

    static Vector3 PointVelocity(const Actor* a, Vector3 p);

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

    void Gather(std::vector<Pair>& outContacts, std::vector<Pair>& outOverlaps);

    enum class Phase { Enter, Stay, Exit };

    struct Event {
        Phase phase;
        bool trigger;
        Pair pair;
    };

    // The registered collider behind a pointer and id of this step, or null once it left the world
    // (pointers in pairs are checked here before any use).
    ColliderRec* Live(const Collider* c, int64_t id);

    // The behaviours of an object, cached while its component list stays the same.
    struct ReceiverList {
        std::shared_ptr<std::vector<Ref<Behaviour>>> list;
        size_t count = 0;
        const Component* last = nullptr;
    };
    std::unordered_map<const GameObject*, ReceiverList> receivers;

    std::shared_ptr<std::vector<Ref<Behaviour>>> BehavioursOf(GameObject* go);

    static Collision MakeCollision(const Pair& p, bool sideA, Phase phase, Rigidbody* rbA, Rigidbody* rbB);

    // Calls the callback on each enabled behaviour of the collider's object and of its body's
    // object, for both colliders of the pair, while both stay in the world.
    void Deliver(const Event& e);

    // Compares the new pairs with the last step's and lists the callbacks, in key order.
    static void Diff(std::vector<Pair>& prev, std::vector<Pair>& next, bool trigger, std::vector<Event>& out,
                     std::vector<Pair>& kept);

    std::vector<Pair> newContacts, newOverlaps, scratch;
    std::vector<Event> events;

    void Callbacks();

    // A collider leaves the world: its pairs end now.
    void FireExitsOf(const Collider* c, bool deliver);

    void FireExitsOfBody(const Rigidbody* rb);

    void Forget(const GameObject* go) { receivers.erase(go); }
};

}  // namespace engine
