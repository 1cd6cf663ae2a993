// Contacts and trigger overlaps of a step, and the collision and trigger callbacks they give.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Turns the step's touching shapes into enter, stay and exit callbacks on behaviours. While
// stepping, trigger pairs are tested directly and recorded as hits, and other pairs go to Bullet,
// whose manifolds hold the results. Callbacks then gathers both sources into two lists sorted by
// collider pair, diffs them against the lists kept from the previous step, and delivers the
// resulting events. The kept lists are updated before the first callback runs, because user code
// may remove colliders midway; those removals edit the same lists, and delivery checks liveness
// again as it goes.
void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                      const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* a0 = static_cast<const Actor*>(o0->getUserPointer());
    auto* a1 = static_cast<const Actor*>(o1->getUserPointer());
    Impl* self = steppingWorld;
    if (self && a0 && a1 && (a0->trigger() || a1->trigger()) && self->TestTrigger(*a0, *a1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

// Returns true when the pair is fully handled here, so NearCallback skips Bullet and no manifold
// is made for it. False hands the pair to Bullet, and Gather then finds it among the manifolds. If
// both actors are triggers, a0 takes the trigger role. The trigger actor must have at least one
// collider, and its first one stands for it.
bool PhysicsWorld::Impl::TestTrigger(const Actor& a0, const Actor& a1) {
    const Actor& trig = a0.trigger() ? a0 : a1;
    const Actor& other = a0.trigger() ? a1 : a0;
    Collider* tc = trig.colliders[0];
    ColliderRec& tr = *colliders.at(tc);
    // Earlier pairs have already put hits in the shared list, so a rollback must cut back to this
    // size and not clear it. Without the rollback, a pair passed on to Bullet could be recorded by
    // both routes.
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

// Velocity of the body's material at world point p: linear part plus angular velocity crossed with
// the arm from the centre of mass. With angular (0,0,2) and an arm of (1,0,0), the spin adds
// (0,2,0). Actors that are not bodies count as still.
Vector3 PhysicsWorld::Impl::PointVelocity(const Actor* a, Vector3 p) {
    if (!a || a->kind != Kind::Body) return Vector3::zero();
    return a->preVelocity + Vector3::Cross(a->preAngular, p - a->preCom);
}

// Flattens manifold points and trigger hits into raws, sorts them, then folds each run with the
// same key into one Pair. Both outputs end up sorted by key with no duplicates, which Diff and the
// binary search in Callbacks depend on.
void PhysicsWorld::Impl::Gather(std::vector<Pair>& outContacts, std::vector<Pair>& outOverlaps) {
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
            // Bullet reports a positive distance for shapes that are near but apart. Solid
            // contacts may keep such a gap up to kKeepDistance, while a trigger needs real touch
            // or penetration.
            if (trigger && dist > 0) continue;
            Collider* c0 = a0->ColliderAt(p.m_index0);
            Collider* c1 = a1->ColliderAt(p.m_index1);
            if (!c0 || !c1 || c0 == c1 || !LayersCollide(*c0, *c1)) continue;
            Vector3 nB = Ev(p.m_normalWorldOnB);  // from body1 towards body0
            Raw r;
            r.trigger = trigger;
            r.impulse = p.getAppliedImpulse();
            // The collider with the lower instance ID becomes side a, so a pair has the same key
            // whichever order Bullet lists the bodies in. The normal must then run from b towards
            // a, and the point lies on b's surface. For c0 with ID 7 and c1 with ID 3, the key is
            // {3,7}, the normal is negated and the point on body0 is used.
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
    // Direct hits carry no contact points, so one is made up: midway between the two centres, with
    // the normal from b towards a, zero separation and no impulse.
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
    // False sorts before true, so contacts come first and a run never mixes the two sorts. Equal
    // keys become neighbours, which the grouping loop needs, and stability keeps a pair's points
    // in the order they were gathered.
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
            // Points beyond kMaxPoints are not stored, but their impulse and distance still count
            // in the totals below.
            if (pair.pointCount < kMaxPoints)
                pair.points[static_cast<size_t>(pair.pointCount++)] = raws[j].pt;
            pair.impulseOnA += raws[j].pt.normal * raws[j].impulse;
            pair.minDistance = std::min(pair.minDistance, raws[j].pt.separation);
        }
        // The run holds at least raws[i], so the first point is set. Velocity is that of a
        // relative to b, measured there.
        Vector3 p0 = pair.points[0].point;
        pair.relVelocity = PointVelocity(raws[i].aa, p0) - PointVelocity(raws[i].ab, p0);
        (trigger ? outOverlaps : outContacts).push_back(pair);
        i = j;
    }
}

// The pointer serves only as a map key and is not dereferenced, so a stale one may be passed.
// Comparing the ID rejects a new collider that was allocated at the address of a dead one.
PhysicsWorld::Impl::ColliderRec* PhysicsWorld::Impl::Live(const Collider* c, int64_t id) {
    auto it = colliders.find(c);
    if (it == colliders.end() || !it->second->ref || it->second->c->GetInstanceID() != id) return nullptr;
    return it->second.get();
}

// Returns the cached receivers of an object, rebuilt when the component count or the last
// component differs from what was cached.
std::shared_ptr<std::vector<Ref<Behaviour>>> PhysicsWorld::Impl::BehavioursOf(GameObject* go) {
    const auto& comps = go->components();
    auto& entry = receivers[go];
    if (!entry.list || entry.count != comps.size() ||
        entry.last != (comps.empty() ? nullptr : comps.back().get())) {
        // A rebuild makes a new vector and leaves the old one alone, since Deliver may still be
        // looping over it when a callback leads back here. The shared pointer keeps the old list
        // alive until that loop ends.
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

// Describes the pair as seen from one side. Stored data is relative to a, so side b gets normals,
// impulse and velocity negated: a normal of (0,1,0) for a reads (0,-1,0) for b. Exit leaves
// contacts and impulse unfilled but still carries the relative velocity from the stored pair.
Collision PhysicsWorld::Impl::MakeCollision(const Pair& p, bool sideA, Phase phase, Rigidbody* rbA,
                                            Rigidbody* rbB) {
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

// Tells side a, then side b. On each side the collider's own object hears first, then the object
// of its rigidbody if that is a different one. Both colliders must be live and have an actor,
// otherwise the rest of the event is dropped.
void PhysicsWorld::Impl::Deliver(const Event& e) {
    const Pair& p = e.pair;
    for (int side = 0; side < 2; ++side) {
        // Looked up again for each side, because callbacks of the first side may have destroyed a
        // collider or changed its actor.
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
        // Held through a Ref because callbacks on the first object can destroy this one before its
        // turn.
        Ref<GameObject> second(objects[1]);
        for (int k = 0; k < 2; ++k) {
            GameObject* go = k == 0 ? objects[0] : second.get();
            if (!go) continue;
            if (k == 1 && (!Live(p.ca, p.key.a) || !Live(p.cb, p.key.b))) return;
            auto list = BehavioursOf(go);
            for (auto& b : *list) {
                if (!b || !b->isActiveAndEnabled()) continue;
                // The previous behaviour in the list may have destroyed either collider, and the
                // arguments below refer to both.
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

// Merges two key-sorted lists in one pass. A key only in prev exits, only in next enters, and in
// both stays. With prev {P,Q} and next {Q,R}, the events are exit P, stay Q, enter R. Exits carry
// the old pair's data, stays the new. A new contact still too far apart is neither reported nor
// kept, so it is judged as new again next time.
void PhysicsWorld::Impl::Diff(std::vector<Pair>& prev, std::vector<Pair>& next, bool trigger,
                              std::vector<Event>& out, std::vector<Pair>& kept) {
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
    // The kept pairs become the next call's prev, still in key order, and the old buffer is left
    // in kept for reuse.
    std::swap(prev, kept);
}

void PhysicsWorld::Impl::Callbacks() {
    Gather(newContacts, newOverlaps);
    events.clear();
    // Both lists are brought up to date before any event is delivered, and trigger events are
    // queued ahead of collision events.
    Diff(overlaps, newOverlaps, true, events, scratch);
    Diff(contacts, newContacts, false, events, scratch);
    for (auto& e : events) {
        // Exits skip this lookup because Diff has already taken their pairs out of the lists.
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

// Ends the pairs that involve c. With deliver false they are dropped silently. For callbacks to
// arrive, c must still be registered and have its actor, since Deliver checks both.
void PhysicsWorld::Impl::FireExitsOf(const Collider* c, bool deliver) {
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
    // Pairs leave the lists before any callback runs, so a nested call cannot end them twice and
    // Callbacks skips their queued enter or stay events. The local vector keeps this call's events
    // apart from those of a nested one.
    take(overlaps, true);
    take(contacts, false);
    if (!deliver) return;
    for (auto& e : ending)
        Deliver(e);
}

void PhysicsWorld::Impl::FireExitsOfBody(const Rigidbody* rb) {
    // Copied first, because exit callbacks may change colliderOrder during the loop. A pair
    // joining two colliders of this body exits once, as the first call removes it.
    std::vector<const Collider*> list;
    for (auto* r : colliderOrder)
        if (r->actor && (r->actor->rb == rb)) list.push_back(r->c);
    for (auto* c : list)
        FireExitsOf(c, true);
}

}  // namespace engine
