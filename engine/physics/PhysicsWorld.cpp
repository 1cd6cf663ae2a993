/*
 * Keeps the register of colliders and bodies and drives the fixed step over it. A body enters
 * Bullet's world as soon as it is added, while a collider waits in the unresolved list until a
 * sync attaches it to an actor. Removal delivers exit callbacks first, while the records still
 * exist, and then unlinks and frees them. Each change of the register raises the membership count,
 * by which cached lists notice that they are stale.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chrono>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes the bounds of active objects only, so a sleeping or static object
    // moved from outside needs its bounds updated explicitly.
    world.setForceUpdateAllAabbs(false);
    broadphase.m_deferedcollide = true;
    broadphase.m_prediction = 0.5f;  // fatter leaves for moving bodies: fewer tree updates
    // Penetration is corrected apart from the real velocities, so pushing bodies apart adds no
    // bounce.
    world.getSolverInfo().m_splitImpulse = 1;
    dispatcher.setNearCallback(&NearCallback);
    // These two hooks are globals of Bullet, shared by every world in the process.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

// The records are declared after world and so die before it. Without this, Bullet's destructor
// would walk over freed objects.
PhysicsWorld::Impl::~Impl() {
    for (auto* b : bodyOrder)
        if (b->actor) RemoveFromWorld(*b->actor);
    for (auto* c : colliderOrder)
        if (c->ownActor) RemoveFromWorld(*c->ownActor);
}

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
    impl_->Watch(*rec);
    impl_->colliderOrder.push_back(rec.get());
    ++impl_->membership;
    map[&c] = std::move(rec);
    impl_->unresolved.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    auto& map = impl_->colliders;
    auto it = map.find(&c);
    if (it == map.end()) return;
    impl_->FireExitsOf(&c, true);
    // The exit callbacks may have removed this collider themselves, so the iterator is looked up
    // afresh.
    it = map.find(&c);
    if (it == map.end()) return;
    impl_->Detach(*it->second);
    impl_->Unwatch(*it->second);
    std::erase(impl_->colliderOrder, it->second.get());
    ++impl_->membership;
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
    impl_->Watch(*rec);
    impl_->RebuildBody(*rec->actor);
    impl_->AddToWorld(*rec->actor);
    impl_->bodyOrder.push_back(rec.get());
    ++impl_->membership;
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
        // The first test finds members of the compound, the second triggers attached to the body,
        // which have actors of their own.
        if (r->actor == actor || (r->ownActor && r->ownActor->rb == &rb)) {
            impl_->Detach(*r);
            impl_->unresolved.push_back(r->c);
        }
    }
    impl_->RemoveFromWorld(*actor);
    impl_->Unwatch(*it->second);
    std::erase(impl_->bodyOrder, it->second.get());
    ++impl_->membership;
    map.erase(it);
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

void PhysicsWorld::OnFixedStep(float dt) {
    // Written this way round to reject NaN as well.
    if (!(dt > 0)) return;
    ++stepCount_;
    impl_->stepping = true;
    impl_->Sync();
    impl_->stepping = false;
    impl_->PreStep(dt);
    impl_->triggerHits.clear();
    // The near callback is a static function, so it finds its world through this pointer, set only
    // while Bullet steps.
    Impl::steppingWorld = impl_.get();
    const auto start = std::chrono::steady_clock::now();
    // Zero substeps makes Bullet take one step of exactly dt, without its own accumulator or
    // interpolation.
    impl_->world.stepSimulation(dt, 0, dt);
    librarySeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

}  // namespace engine
