// The step around Bullet's: forces, kinematic moves and wheels go in, poses and velocities come back.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Each body takes one of three ways: kinematic bodies are only moved, sleeping ones are left
// alone, and active ones get a new velocity worked out from everything requested since the last
// step. All three record preVelocity, preAngular and preCom as the state going into Bullet's step.
void PhysicsWorld::Impl::PreStep(float dt) {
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
            // Bullet derives a kinematic body's velocity from the gap between its interpolation
            // and world transforms. Starting from the current pose makes that gap exactly this
            // step's move, or zero without one.
            body->setInterpolationWorldTransform(cur);
            if (rb->movePosition_ || rb->moveRotation_) {
                Quaternion q = rb->moveRotation_ ? *rb->moveRotation_ : rb->rotation();
                Vector3 p = rb->movePosition_ ? *rb->movePosition_ : rb->position();
                // Bullet's frame sits at the centre of mass, the Rigidbody's position at the
                // transform's origin. With p = (2, 0, 0), no rotation and com (0, 1, 0), the frame
                // goes to (2, 1, 0).
                body->setWorldTransform(btTransform(Bt(q), Bt(p + Rotate(q, a.com))));
                a.moved = true;
            }
            rb->movePosition_.reset();
            rb->moveRotation_.reset();
            // Forces don't act on a kinematic body; kept, they would all strike at once when it
            // turned dynamic.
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
            // A dynamic body is put at its target outright, and its velocity stays as it was. It
            // is woken so that a sleeper gets simulated at the new place.
            body->setWorldTransform(frame);
            body->setInterpolationWorldTransform(frame);
            a.moved = true;
            rb->movePosition_.reset();
            rb->moveRotation_.reset();
            body->activate(true);
        }
        // Sleep is handled before wake, so when both were requested the body ends up awake. For a
        // body with wheels the sleep request is dropped.
        if (rb->sleepRequest_) {
            rb->sleepRequest_ = false;
            if (a.wheels.empty()) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->forceActivationState(ISLAND_SLEEPING);
                // The last values are zeroed too, or the change would look like an outside edit
                // below and wake the body again.
                a.lastVelocity = rb->velocity = Vector3::zero();
                a.lastAngular = rb->angularVelocity = Vector3::zero();
            }
        }
        if (rb->wakeRequest_) {
            rb->wakeRequest_ = false;
            body->activate(true);
        }
        Vector3 v = rb->velocity, w = rb->angularVelocity;
        // PostStep stores the velocities it publishes, so a difference here means someone has set
        // them since.
        bool touched = !(v == a.lastVelocity) || !(w == a.lastAngular);
        float m = std::max(rb->mass, 1e-4f);
        btMatrix3x3 invI = body->getInvInertiaTensorWorld();
        auto applyInvI = [&](Vector3 t) { return Ev(invI * Bt(t)); };
        bool pending = !(rb->impulse_ == Vector3::zero()) || !(rb->velocityChange_ == Vector3::zero()) ||
                       !(rb->angularImpulse_ == Vector3::zero()) ||
                       !(rb->angularVelocityChange_ == Vector3::zero()) || !(rb->force_ == Vector3::zero()) ||
                       !(rb->torque_ == Vector3::zero()) || !(rb->acceleration_ == Vector3::zero()) ||
                       !(rb->angularAcceleration_ == Vector3::zero());
        // Waking has to come before the check below, which discards the pending requests of a body
        // still asleep.
        if ((touched || pending) && !body->isActive()) body->activate(true);
        if (!body->isActive()) {
            ClearPending(*rb);
            a.preVelocity = v;
            a.preAngular = w;
            a.preCom = Ev(body->getCenterOfMassPosition());
            continue;
        }
        // Impulses act at once, without dt, while forces are spread over the step. With mass 2 and
        // dt 0.02, an impulse of 10 adds 5 and a force of 10 adds 0.1.
        v += rb->velocityChange_ + rb->impulse_ / m;
        w += rb->angularVelocityChange_ + applyInvI(rb->angularImpulse_);
        // The body gets the velocity with impulses included before the wheels are simulated, and f
        // is read back only after them.
        body->setLinearVelocity(Bt(v));
        body->setAngularVelocity(Bt(w));
        StepForces f{rb->force_, rb->torque_};
        if (!a.wheels.empty()) SimulateWheels(a, dt, f);
        v += (f.force / m + rb->acceleration_) * dt;
        w += (applyInvI(f.torque) + rb->angularAcceleration_) * dt;
        // Dividing instead of subtracting means that even huge drag can't reverse the motion. Drag
        // 5 at dt 0.02 divides by 1.1; negative drag counts as none.
        v = v / (1.0f + std::max(0.0f, rb->drag) * dt);
        w = w / (1.0f + std::max(0.0f, rb->angularDrag) * dt);
        auto c = rb->constraints;
        // Frozen axes are cleared after all additions, so no force or wheel can bring them back.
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

// Empties every accumulator, so that a request acts in one step only. A new accumulator belongs
// here and in PreStep's pending test, or it would repeat or fail to wake a sleeper.
void PhysicsWorld::Impl::ClearPending(Rigidbody& rb) {
    rb.force_ = rb.torque_ = rb.acceleration_ = rb.angularAcceleration_ = Vector3::zero();
    rb.impulse_ = rb.angularImpulse_ = rb.velocityChange_ = rb.angularVelocityChange_ = Vector3::zero();
}

// Publishes Bullet's results to the Rigidbody and its transform, then adjusts the change tracking
// so that these writes aren't mistaken for outside moves.
void PhysicsWorld::Impl::PostStep() {
    // Nothing has moved since the sync that began the step (the step runs no outside code).
    const bool synced = syncedChanges == Transform::changeCount() && Transform::touched().empty() &&
                        Transform::touchedSince() == syncedChanges;
    uint64_t written = 0;
    for (auto* br : bodyOrder) {
        Actor& a = *br->actor;
        Rigidbody* rb = a.rb;
        btRigidBody* body = a.body();
        Transform* t = rb->transform();
        uint64_t before = t->version();
        // A kinematic body that wasn't moved is not written, so its transform's version stays put
        // and its members keep their cached geometry.
        if (!rb->isKinematic || a.moved) {
            const btTransform& frame = body->getWorldTransform();
            Quaternion q = Eq(frame.getRotation()).normalized();
            // Undoes the centre of mass offset that PreStep added, using the new rotation.
            Vector3 p = Ev(frame.getOrigin()) - Rotate(q, a.com);
            t->SetPositionAndRotation(p, q);
        }
        Vector3 w = Ev(body->getAngularVelocity());
        float wm = w.magnitude(), wmax = std::max(0.0f, rb->maxAngularVelocity);
        // The solver can add spin beyond the cap applied before the step, so it is applied again,
        // to the body as well.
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
        // Adding the shift, rather than reading the version afresh, leaves a stamp that was
        // already behind still behind, so an earlier outside move is still noticed.
        a.stamp.own += a.postShift;
        a.stamp.world += a.postShift;
        written += a.postShift;
    }
    // The member counts used below must match the current membership.
    if (membersListedAt != membership) ListBodyMembers();
    // The stamps below follow the write-back. If the write-back was the only change and nothing but
    // the bodies' own members sits below a written body, the next sync has nothing to read again.
    bool accounted = synced && Transform::changeCount() - syncedChanges == written;
    for (auto* br : bodyOrder) {
        if (!accounted) break;
        const Actor& a = *br->actor;
        // One watch for the body and one for each member: with two members, any count but 3 means
        // something else moved along and has to be synced.
        if (a.postShift > 0 && a.rb->transform()->watchesInTree() != 1 + a.members) accounted = false;
    }
    if (accounted) {
        syncedChanges = Transform::changeCount();
        Transform::ClearTouched();
    }
    for (auto* r : bodyMembers) {
        if (!r->ref) continue;
        Actor* body = BodyOf(*r);
        if (!body || body->postShift == 0) continue;
        r->stamp.world += body->postShift;
        // A collider on a child transform moved only in world space; its own version changed only
        // if it shares the body's transform.
        if (r->onBodyTransform) r->stamp.own += body->postShift;
        r->geometryValid = false;
    }
    for (auto* r : attachedTriggers) {
        Actor* t = r->ownActor.get();
        // Triggers with an actor of their own are carried along at their fixed offset from the
        // owner's frame.
        if (t && t->ownerActor)
            t->object->setWorldTransform(t->ownerActor->body()->getWorldTransform() * t->relative);
    }
    // Comes last, as the boxes must enclose the poses set above; ray casts choose their candidates
    // by them.
    world.updateAabbs();
}

// Rebuilds both lists and the counts from nothing. The counts are zeroed first because the loop
// only increments them.
void PhysicsWorld::Impl::ListBodyMembers() {
    bodyMembers.clear();
    attachedTriggers.clear();
    for (auto* br : bodyOrder)
        br->actor->members = 0;
    for (auto* r : colliderOrder) {
        if (Actor* body = BodyOf(*r)) {
            bodyMembers.push_back(r);
            ++body->members;
        }
        if (r->ownActor && r->ownActor->ownerActor) attachedTriggers.push_back(r);
    }
    // Marks the lists as current until the membership changes again.
    membersListedAt = membership;
}

}  // namespace engine
