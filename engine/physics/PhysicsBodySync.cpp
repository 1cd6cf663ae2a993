// Taking over transform moves and collider edits: which actor a collider belongs to, compound
// shapes of bodies, body settings.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Does nothing for an actor that is already out, so callers need not check inWorld. The Bullet
// object itself stays alive.
void PhysicsWorld::Impl::RemoveFromWorld(Actor& a) {
    if (!a.inWorld) return;
    if (a.kind == Kind::Body)
        world.removeRigidBody(a.body());
    else
        world.removeCollisionObject(a.object.get());
    a.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(Actor& a) {
    if (a.inWorld || !a.object) return;
    if (a.kind == Kind::Body)
        world.addRigidBody(a.body());
    else
        world.addCollisionObject(a.object.get());
    a.inWorld = true;
}

// Bullet simulates a body about its centre of mass, so the frame's origin lies there and not at
// the transform's pivot. An unturned body at (0, 1, 0) with com (0, 0.5, 0) has its frame at (0,
// 1.5, 0).
btTransform PhysicsWorld::Impl::BodyFrame(const Actor& a) const {
    const Transform* t = a.rb->transform();
    Quaternion q = t->rotation();
    return btTransform(Bt(q), Bt(t->position() + Rotate(q, a.com)));
}

PhysicsWorld::Impl::BodyRec* PhysicsWorld::Impl::Registered(Rigidbody* rb) {
    if (!rb) return nullptr;
    auto it = bodies.find(rb);
    return it == bodies.end() ? nullptr : it->second.get();
}

// Undoes Attach(). A collider that is part of a body only leaves the body's list, and the compound
// is rebuilt later through shapeDirty, so several detaches cost one rebuild. A collider with an
// actor of its own loses that actor here.
void PhysicsWorld::Impl::Detach(ColliderRec& r) {
    // Cached orders and member lists remember the membership value they were made at; raising it
    // makes them be built again before their next use.
    ++membership;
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
        // Bullet keeps raw pointers to its objects, so the object must leave the world before it
        // is freed.
        RemoveFromWorld(*r.ownActor);
        r.ownActor.reset();
    }
    r.actor = nullptr;
    r.owner = nullptr;
}

// Gives a detached collider its place: in its body's wheel list, in its body's compound, or in an
// actor of its own. With a body that is not registered it gets no actor, but its owner is still
// recorded, so that a later re-parenting can be told from a mere move. The record must already be
// in the colliders map, because PlaceAttachedTrigger() looks it up there.
void PhysicsWorld::Impl::Attach(ColliderRec& r) {
    ++membership;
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
        // Sorted by instance ID so that the order does not depend on which component was enabled
        // first.
        std::sort(ws.begin(), ws.end(),
                  [](WheelCollider* x, WheelCollider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
        r.actor = br->actor.get();
        return;
    }
    if (br && !c->isTrigger) {
        auto& cs = br->actor->colliders;
        cs.push_back(c);
        // This order also becomes the order of the compound's children in RebuildBody(), which
        // SyncCollider() uses to find a child by index.
        std::sort(cs.begin(), cs.end(),
                  [](Collider* x, Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
        br->actor->shapeDirty = true;
        r.actor = br->actor.get();
        return;
    }
    // A static collider or a trigger: an object of its own.
    auto a = std::make_unique<Actor>();
    a->kind = c->isTrigger ? Kind::Trigger : Kind::Static;
    // A trigger under a body stays out of the compound, which would give it contact forces. It
    // keeps rb and ownerActor instead, so that it can follow the body.
    a->rb = br ? rb : nullptr;
    a->colliders = {c};
    a->stamp = r.stamp;
    a->ownerActor = br ? br->actor.get() : nullptr;
    BuildSingle(*a, r);
    r.actor = a.get();
    r.ownActor = std::move(a);
    AddToWorld(*r.actor);
    // Comes after AddToWorld() so that the trigger's broadphase bounds are refreshed as well. A
    // set rb implies that br is set.
    if (r.actor->rb) PlaceAttachedTrigger(*r.actor, *br->actor);
}

// Replaces the actor's Bullet object outright. The actor must be out of the world, since the old
// object is freed here.
void PhysicsWorld::Impl::BuildSingle(Actor& a, ColliderRec& r) {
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
        // Without contact response Bullet still finds overlaps but applies no forces. A trigger
        // attached to a body is kinematic because it is moved along with it.
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (a.rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    }
    obj->setCollisionFlags(flags);
    // Bullet skips a pair when neither object is active. An attached trigger is therefore kept
    // awake and goes on being tested against sleeping and static objects.
    obj->forceActivationState(a.rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    a.shape = std::move(shape);
    a.object = std::move(obj);
    a.shapeDirty = false;
}

void PhysicsWorld::Impl::PlaceAttachedTrigger(Actor& trig, const Actor& bodyActor) {
    auto& r = *colliders.at(trig.colliders[0]);
    btTransform bodyFrame = BodyFrame(bodyActor);
    // The pose within the body's frame is kept so that Sync() can carry the trigger along after a
    // teleport without reading its transform.
    trig.relative = bodyFrame.inverse() * WorldPose(r.geo());
    trig.object->setWorldTransform(WorldPose(r.geo()));
    if (trig.inWorld) world.updateSingleAabb(trig.object.get());
}

// Moves the queued colliders to the actor they belong to now, by a Detach() and a fresh Attach().
void PhysicsWorld::Impl::ResolvePending() {
    if (unresolved.empty()) return;
    // The queue is taken over first, so colliders queued while this loop runs land in a fresh list
    // and wait for the next call. A moved-from vector has no guaranteed content, hence the
    // clear().
    auto list = std::move(unresolved);
    unresolved.clear();
    std::vector<const Collider*> done;
    for (Collider* c : list) {
        // A collider can be queued more than once, for example by MarkSubtree() and by a trigger
        // change; the second entry would only repeat the work.
        if (std::find(done.begin(), done.end(), c) != done.end()) continue;
        done.push_back(c);
        auto it = colliders.find(c);
        if (it == colliders.end()) continue;
        auto& r = *it->second;
        if (!r.ref) continue;
        // Runs before Detach(), while the record still names its old actor. The map is searched
        // again afterwards because the collider may have been unregistered meanwhile.
        FireExitsOf(c, true);
        it = colliders.find(c);
        if (it == colliders.end() || !r.ref) continue;
        Detach(r);
        Attach(r);
    }
}

// Queues the colliders below a body that have a record, for the next ResolvePending() to work out
// their owner again.
void PhysicsWorld::Impl::MarkSubtree(Rigidbody& rb) {
    for (Collider* c : rb.GetComponentsInChildren<Collider>(true))
        if (colliders.count(c)) unresolved.push_back(c);
}

// Builds the body's shape from its collider list in two passes: first the geometry and centroid,
// then the shapes, shifted so that the centre of mass is the origin. The first call also creates
// the Bullet body; later ones swap the shape and keep the body with its velocities.
void PhysicsWorld::Impl::RebuildBody(Actor& a) {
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
        // Params and stamp are taken afresh so that SyncCollider() finds nothing left to do for
        // these colliders.
        r.params = ParamsOf(*c, r.type);
        r.geometryValid = false;
        r.stamp = Stamp::Of(c->transform());
        const Geometry& g = r.geo();
        Local l{c, g, InvRotate(bq, g.center - bp), Quaternion::Inverse(bq) * g.rotation};
        float v = Volume(g);
        // Offsets are weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3.
        // With no volume the centre falls back to the transform's pivot.
        centroid += l.offset * v;
        volume += v;
        locals.push_back(l);
    }
    rb->autoCenterOfMass_ = volume > 0 ? centroid / volume : Vector3::zero();
    a.com = rb->centerOfMass();

    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    if (locals.empty()) {
        // Bullet needs a shape even for a body without colliders.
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
            // addChildShape() does not take ownership, so the children are kept in a.childShapes
            // for as long as the compound uses them.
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
    // A body without colliders would otherwise divide by zero.
    if (!a.colliders.empty()) {
        friction /= static_cast<float>(a.colliders.size());
        bounce /= static_cast<float>(a.colliders.size());
    }

    if (!a.object) {
        // The mass of 1 is only a start value; a.mass = -1 makes ApplyBodySettings() put in the
        // real one.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get());
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(&a);
        // Without the gravity flag, adding the body to the world would overwrite its own gravity
        // with the world's. ApplyBodySettings() sets gravity for each body.
        body->setFlags((body->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                       ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        body->setDamping(0, 0);
        body->setSleepingThresholds(0.1f, 0.1f);
        a.object = std::move(body);
        a.mass = -1;
        a.lastVelocity = rb->velocity;
        a.lastAngular = rb->angularVelocity;
    } else {
        // Cached pairs hold collision data made for the old shape. They are dropped while that
        // shape still exists, and Bullet makes them again for the new one.
        if (a.inWorld)
            world.getPairCache()->cleanProxyFromPairs(a.object->getBroadphaseHandle(), &dispatcher);
        a.body()->setCollisionShape(shape.get());
    }
    // The old shape is freed by this assignment, so the body must have been given the new one
    // before.
    a.shape = std::move(shape);
    a.childShapes = std::move(children);
    a.body()->setFriction(friction);
    a.body()->setRestitution(bounce);
    a.body()->setWorldTransform(BodyFrame(a));
    // Bullet derives a kinematic body's velocity from the gap between these two poses; setting
    // only one would turn the jump into speed.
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

// Carries mass, kinematic state, gravity and constraints over to Bullet, touching only what
// differs from the values last applied.
void PhysicsWorld::Impl::ApplyBodySettings(Actor& a) {
    Rigidbody* rb = a.rb;
    btRigidBody* body = a.body();
    bool kin = rb->isKinematic;
    // Bullet reads mass 0 as static, so a dynamic body needs a little. The clamp also means that
    // the -1 stored by RebuildBody() can never match, which forces the block below to run.
    float mass = std::max(rb->mass, 1e-4f);
    if (a.mass != mass || a.kinematic != kin) {
        // A switch between kinematic and dynamic takes the body out of the world and back, so
        // that Bullet files it under the right list.
        bool readd = a.inWorld && a.kinematic != kin;
        if (readd) RemoveFromWorld(a);
        btVector3 inertia(0, 0, 0);
        if (a.colliders.empty()) {
            // There is no shape to take inertia from, and zero inertia would stop the body from
            // turning. Mass 2 gives 0.2 about each axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        } else {
            a.shape->calculateLocalInertia(mass, inertia);
        }
        // The real inertia is kept here even for a kinematic body, for which Bullet itself is
        // given zero.
        rb->inertia_ = Ev(inertia);
        body->setMassProps(kin ? 0 : mass, kin ? btVector3(0, 0, 0) : inertia);
        body->updateInertiaTensor();
        int flags = body->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        // A kinematic body is kept from sleeping. On the way back only that special state is
        // lifted, so a dynamic body that is merely asleep stays asleep.
        if (kin)
            body->forceActivationState(DISABLE_DEACTIVATION);
        else if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
        a.mass = mass;
        a.kinematic = kin;
        // Makes the code below send gravity and freeze factors again; setGravity() works out its
        // force from the mass at the time of the call.
        a.settingsKnown = false;
        if (readd) AddToWorld(a);
    }
    // A dynamic body with wheels is not allowed to sleep. Once its last wheel is gone, the next
    // check gives it back normal sleeping.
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
    // A factor of 0 cancels the motion that forces and impulses would cause along that axis.
    body->setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                    HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                    HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                     HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                     HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
}

// Finds the body a collider moves with, whether it is part of the compound, a wheel or an attached
// trigger. Static colliders and free triggers give null.
PhysicsWorld::Impl::Actor* PhysicsWorld::Impl::BodyOf(const ColliderRec& r) {
    if (r.actor && r.actor->kind == Kind::Body) return r.actor;
    if (r.ownActor && r.ownActor->ownerActor) return r.ownActor->ownerActor;
    return nullptr;
}

void PhysicsWorld::Impl::NoteRelative(ColliderRec& r, const Actor& body) {
    r.onBodyTransform = r.c->transform() == body.rb->transform();
    // Moving the body or something above it raises both world versions alike, so this difference
    // stays put. With 9 and 5 it is 4, and after such a move 10 and 6 still give 4.
    r.relWorld = r.stamp.world - body.stamp.world;
    r.relKnown = true;
}

// A cheap comparison of the settings with those last taken over, made before any geometry is
// worked out. Direction is clamped first, so going from 2 to 5 is not a change.
bool PhysicsWorld::Impl::FieldsChanged(const ColliderRec& r) {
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
                   std::clamp(k->direction.value(), 0, 2) != p.direction;
        }
        case ShapeType::Wheel:
            return false;
    }
    return false;
}

// Finds the smallest update that covers what changed: none, a new stamp, a shifted compound child,
// a rebuilt shape, or a new place through ResolvePending(). The body's stamp must be current,
// which is why Sync() visits bodies before colliders.
void PhysicsWorld::Impl::SyncCollider(ColliderRec& r, bool transformsSame) {
    Collider* c = r.c;
    // Switching the flag moves the collider between the body's compound and an object of its own,
    // which takes a full Detach() and Attach().
    if (c->isTrigger != r.trigger && r.type != ShapeType::Wheel) {
        unresolved.push_back(c);
        return;
    }
    Stamp s = transformsSame ? r.stamp : Stamp::Of(c->transform());
    bool moved = !(s == r.stamp);
    if (!moved && !FieldsChanged(r)) return;
    Actor* body = BodyOf(r);
    // Tells a ride from a real move. If a transform between body and collider moved, the
    // collider's world version rises and the body's does not, so the difference no longer equals
    // relWorld.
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
    // A collider without an actor has nothing in Bullet to update, and a wheel has no shape here.
    // Only the record is brought up to date.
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
        // The position in this list is also the child's index in the compound, because
        // RebuildBody() adds the children in list order.
        auto it = std::find(a->colliders.begin(), a->colliders.end(), c);
        if (it == a->colliders.end()) return;
        int index = static_cast<int>(it - a->colliders.begin());
        const Transform* bt = a->rb->transform();
        Quaternion bq = bt->rotation();
        Vector3 offset = InvRotate(bq, g.center - bt->position()) - a->com;
        Quaternion rot = Quaternion::Inverse(bq) * g.rotation;
        btTransform next(Bt(rot), Bt(offset));
        // A shape used without a compound sits unturned at the centre of mass, which is the
        // identity here.
        btTransform cur = compound ? compound->getChildTransform(index) : btTransform::getIdentity();
        // Skips shifts below 1e-4 units (1e-8 squared) that come from rounding. The dot product is
        // taken without its sign because q and -q are the same rotation.
        if ((cur.getOrigin() - next.getOrigin()).length2() > 1e-8f ||
            std::fabs(std::fabs(cur.getRotation().dot(next.getRotation())) - 1.0f) > 1e-6f) {
            if (compound) {
                // The flag makes the compound recompute its local bounds, which the broadphase
                // update after it reads.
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
        // BuildSingle() frees the old object, so it has to leave the world first and its
        // replacement is added afterwards.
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

// Takes over a pose set from outside, or rebuilds the body when its shape or centre of mass is out
// of date. It notes a teleport in a.teleported, for Sync() to move the attached triggers.
void PhysicsWorld::Impl::SyncBody(Actor& a, bool transformsSame) {
    Rigidbody* rb = a.rb;
    Vector3 wantCom = rb->centerOfMass();
    if (a.shapeDirty || !(wantCom == a.com)) {
        // Nothing more is needed after a rebuild, which also sets the pose and places the attached
        // triggers.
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
        // A sleeping body would otherwise hang in its new place without falling.
        if (!rb->isKinematic) a.body()->activate(true);
        a.stamp = s;
        // Bullet refreshes the bounds of awake bodies as the step begins; queries need them now.
        if (a.inWorld && !stepping) world.updateSingleAabb(a.object.get());
    }
}

// Tells whether a body needs a rebuild even though no transform or collider setting changed.
// Centres are compared only after an edit to one.
bool PhysicsWorld::Impl::BodyShapesDue() const {
    // A centre of mass can differ from the one a body was built with only after one was set.
    const bool centers = syncedCenters != Rigidbody::centerEdits();
    for (auto* b : bodyOrder)
        if (b->actor &&
            (b->actor->shapeDirty || (centers && !(b->actor->rb->centerOfMass() == b->actor->com))))
            return true;
    return false;
}

// Brings Bullet up to date with the scene at the least cost: an early return if nothing changed, a
// pass over the moved records if the touched list can be relied on, else a pass over everything.
// In either pass bodies go before colliders, and attached triggers come last.
void PhysicsWorld::Impl::Sync() {
    // Every stamp was brought up to date by the last sync; if no transform has changed since it
    // began, reading the transforms again would find the same stamps.
    const uint64_t changes = Transform::changeCount();
    const bool transformsSame = syncedChanges == changes;
    // The watched transforms that changed since then, if the list covers that time.
    bool listed =
        !transformsSame && Transform::touchedSince() == syncedChanges && !Transform::touchedOverflow();
    syncedChanges = changes;
    // Nor a collider setting: every collider and body would be found as the last sync left it.
    const bool settingsSame = syncedEdits == ColliderEdits::count();
    syncedEdits = ColliderEdits::count();
    // A false result means that the watch counts and the registry disagree, and the full pass
    // takes over.
    if (listed && !ListMoved()) listed = false;
    // Nothing since the start of the sync has moved a transform, so touchedSince() now equals
    // syncedChanges. Moves made by later steps go onto the new list for the next sync.
    Transform::ClearTouched();
    const bool nothingMoved = transformsSame || (listed && movedBodies.empty() && movedColliders.empty());
    if (nothingMoved && settingsSame && unresolved.empty() && !BodyShapesDue()) return;
    // Colliders queued earlier get their actors first, so that the passes below see the right
    // owners. The second call handles those queued by SyncCollider().
    ResolvePending();
    if (listed && settingsSame && !BodyShapesDue()) {
        // Only what the moved transforms carry can have changed; the rest keep their stamps.
        for (auto* a : movedBodies)
            SyncBody(*a, false);
        for (auto* r : movedColliders)
            if (r->ref) SyncCollider(*r, false);
    } else {
        for (auto* b : bodyOrder)
            if (b->actor) SyncBody(*b->actor, transformsSame);
        for (auto* r : colliderOrder)
            if (r->ref) SyncCollider(*r, transformsSame);
    }
    ResolvePending();
    bool teleported = false;
    for (auto* b : bodyOrder) {
        if (!b->actor) continue;
        // Bodies that gained, lost or reshaped a collider in the steps above are rebuilt here,
        // once for all those changes.
        if (b->actor->shapeDirty) RebuildBody(*b->actor);
        teleported = teleported || b->actor->teleported;
    }
    // Every body has been built with its centre of mass now (a moved one by SyncBody, the others
    // when BodyShapesDue sent this sync through all of them).
    syncedCenters = Rigidbody::centerEdits();
    if (!teleported) return;
    // Attached triggers follow their teleported bodies.
    if (membersListedAt != membership) ListBodyMembers();
    for (auto* r : attachedTriggers) {
        Actor* t = r->ownActor.get();
        if (!t || !t->ownerActor || !t->ownerActor->teleported) continue;
        // The body's new frame times the pose stored by PlaceAttachedTrigger() gives the trigger's
        // world pose.
        t->object->setWorldTransform(t->ownerActor->body()->getWorldTransform() * t->relative);
        if (t->inWorld && !stepping) world.updateSingleAabb(t->object.get());
    }
    // Cleared only after the trigger loop, since several triggers may depend on the same body's
    // flag.
    for (auto* b : bodyOrder)
        if (b->actor) b->actor->teleported = false;
}

// Turns the touched transforms into the bodies and colliders they carry, by walking down through
// watched subtrees. It returns false when a count does not match the registry, and the lists are
// then incomplete.
bool PhysicsWorld::Impl::ListMoved() {
    movedBodies.clear();
    movedColliders.clear();
    // The order numbers are renewed only after a membership change; until then the old ones still
    // hold.
    if (orderedAt != membership) {
        for (size_t i = 0; i < bodyOrder.size(); ++i)
            bodyOrder[i]->order = i;
        for (size_t i = 0; i < colliderOrder.size(); ++i)
            colliderOrder[i]->order = i;
        orderedAt = membership;
    }
    // Everything at or below a moved transform that physics watches, each record once.
    ++listRound;
    std::vector<Transform*>& stack = moveStack;
    for (Transform* top : Transform::touched()) {
        if (!top) continue;
        stack.assign(1, top);
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            int below = 0;
            for (Transform* c : t->children()) {
                // A subtree with no watches holds nothing for physics and is not entered.
                if (c->watchesInTree() <= 0) continue;
                below += c->watchesInTree();
                stack.push_back(c);
            }
            // What the children do not account for is watched on this transform itself. With 5 in
            // the tree and children counting 2 and 1, own is 2, and two records must be registered
            // here.
            const int own = t->watchesInTree() - below;
            if (own <= 0) continue;
            auto it = watched.find(t);
            if (it == watched.end() || it->second.count() != own) return false;  // not as registered
            for (ColliderRec* r : it->second.colliders) {
                if (r->listedIn == listRound) continue;
                r->listedIn = listRound;
                movedColliders.push_back(r);
            }
            if (BodyRec* br = it->second.body; br && br->listedIn != listRound) {
                br->listedIn = listRound;
                movedBodyRecs.push_back(br);
            }
        }
    }
    // In the order a full sync visits them.
    std::sort(movedBodyRecs.begin(), movedBodyRecs.end(),
              [](const BodyRec* x, const BodyRec* y) { return x->order < y->order; });
    std::sort(movedColliders.begin(), movedColliders.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->order < y->order; });
    for (auto* br : movedBodyRecs)
        movedBodies.push_back(br->actor.get());
    movedBodyRecs.clear();
    return true;
}

// The transform's count and the entry in watched must change together, because ListMoved()
// compares the two.
void PhysicsWorld::Impl::Watch(ColliderRec& r) {
    r.watchedOn = r.c->transform();
    r.c->transform()->AddWatches(1);
    watched[r.watchedOn].colliders.push_back(&r);
}

void PhysicsWorld::Impl::Unwatch(ColliderRec& r) {
    r.c->transform()->AddWatches(-1);
    // Looks up the entry by the transform noted in Watch(), the key it was filed under.
    Forget(r.watchedOn, [&](Watched& w) { std::erase(w.colliders, &r); });
}

void PhysicsWorld::Impl::Watch(BodyRec& b) {
    b.watchedOn = b.rb->transform();
    b.rb->transform()->AddWatches(1);
    watched[b.watchedOn].body = &b;
}

void PhysicsWorld::Impl::Unwatch(BodyRec& b) {
    b.rb->transform()->AddWatches(-1);
    // The entry is cleared only if it still names this record, so another body registered on the
    // same transform keeps its place.
    Forget(b.watchedOn, [&](Watched& w) {
        if (w.body == &b) w.body = nullptr;
    });
}

}  // namespace engine
