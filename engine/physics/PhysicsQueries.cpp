// Ray queries against the colliders.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// The layers a ray can hit: its mask, and for a wheel's ray only the layers the wheel collides with.
int RayLayers(const PhysicsWorld::Impl::RayFilter& f) {
    int mask = f.layerMask;
    if (f.wheel) {
        int layer = f.wheel->gameObject()->layer;
        if (layer >= 0 && layer < 32) mask &= Physics::GetLayerCollisionMask(layer);
    }
    return mask;
}

bool RayMayHit(const Collider& c, int layers, bool hitTriggers) {
    if (c.isTrigger && !hitTriggers) return false;
    return c.gameObject() && LayerMask(layers).Contains(c.gameObject()->layer);
}

// The broadphase's own test of a ray against a box of its trees. Every box above a leaf holds the
// leaf's, so the leaves its walk down a tree reaches are exactly the leaves this accepts.
bool RayMeets(const PhysicsWorld::Impl::Ray& ray, const btDbvtNode& leaf) {
    const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
    btScalar tmin = 1;
    return btRayAabb2(ray.from, ray.inverse, ray.signs, bounds, tmin, 0, ray.lambdaMax);
}

PhysicsWorld::Impl::Actor* ActorOf(const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<PhysicsWorld::Impl::Actor*>(o->getUserPointer());
}

// The broadphase's walk of its trees, for rays it alone can judge.
struct RayWalk : btBroadphaseRayCallback {
    std::vector<PhysicsWorld::Impl::Actor*>* found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (auto* a = ActorOf(proxy)) found->push_back(a);
        return true;
    }
};

struct LeafList : btDbvt::ICollide {
    std::vector<const btDbvtNode*>* leaves = nullptr;
    void Process(const btDbvtNode* leaf) override { leaves->push_back(leaf); }
};

}  // namespace

PhysicsWorld::Impl::Ray PhysicsWorld::Impl::MakeRay(Vector3 origin, Vector3 direction, float maxDistance) {
    Ray ray;
    float len = direction.magnitude();
    if (len < 1e-9f || !(maxDistance > 0)) return ray;
    ray.valid = true;
    ray.origin = origin;
    ray.d = direction / len;
    ray.maxT = std::min(maxDistance, kMaxRayDistance);
    ray.from = Bt(origin);
    ray.to = Bt(origin + ray.d * ray.maxT);
    btVector3 dir = (ray.to - ray.from).normalized();
    for (int i = 0; i < 3; ++i) {
        ray.inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
        ray.signs[i] = ray.inverse[i] < 0;
    }
    ray.lambdaMax = dir.dot(ray.to - ray.from);
    return ray;
}

// Any box the ray meets by the broadphase's test reaches into the span of the ray's two ends, give or
// take a few rounding errors of the test's arithmetic; the margin here is many times those.
btDbvtVolume PhysicsWorld::Impl::Reach(const Ray& ray) {
    btVector3 lo = ray.from, hi = ray.from;
    lo.setMin(ray.to);
    hi.setMax(ray.to);
    float size = std::max(MaxAbs(Ev(ray.from)), MaxAbs(Ev(ray.to))) + ray.maxT;
    btScalar margin = 1e-4f + 1e-5f * size;
    btVector3 m(margin, margin, margin);
    return btDbvtVolume::FromMM(lo - m, hi + m);
}

void PhysicsWorld::Impl::LeavesWithin(const btDbvtVolume& box, std::vector<const btDbvtNode*>& leaves) {
    leaves.clear();
    LeafList list;
    list.leaves = &leaves;
    for (const btDbvt& tree : broadphase.m_sets)
        tree.collideTV(tree.m_root, box, list);
}

void PhysicsWorld::Impl::Cast(Vector3 origin, Vector3 direction, float maxDistance, const RayFilter& f,
                              bool nearestOnly, std::vector<RaycastHit>& hits) {
    Ray ray = MakeRay(origin, direction, maxDistance);
    if (ray.valid) LeavesWithin(Reach(ray), rayLeaves);
    Cast(ray, rayLeaves, f, nearestOnly, hits);
}

void PhysicsWorld::Impl::Cast(const Ray& ray, const std::vector<const btDbvtNode*>& leaves,
                              const RayFilter& f, bool nearestOnly, std::vector<RaycastHit>& hits) {
    hits.clear();
    if (!ray.valid) return;
    std::vector<Actor*>& actors = rayActors;
    actors.clear();
    if (std::isfinite(ray.inverse.x()) && std::isfinite(ray.inverse.y()) && std::isfinite(ray.inverse.z())) {
        for (const btDbvtNode* leaf : leaves)
            if (RayMeets(ray, *leaf))
                if (Actor* a = ActorOf(static_cast<const btBroadphaseProxy*>(leaf->data)))
                    actors.push_back(a);
    } else {
        // A direction within a hair of an axis overflows an inverse: the broadphase's walk then
        // judges its boxes by a rule of its own, so it walks.
        RayWalk walk;
        walk.m_rayDirectionInverse = ray.inverse;
        for (int i = 0; i < 3; ++i)
            walk.m_signs[i] = ray.signs[i];
        walk.m_lambda_max = ray.lambdaMax;
        walk.found = &actors;
        broadphase.rayTest(ray.from, ray.to, walk);
    }
    const Vector3 origin = ray.origin, d = ray.d;
    const int layers = RayLayers(f);
    for (Actor* a : actors) {
        if (f.ignoreBody && (a == f.ignoreBody || (a->rb && a->rb == f.ignoreBody->rb))) continue;
        for (Collider* c : a->colliders) {
            if (!RayMayHit(*c, layers, f.hitTriggers)) continue;
            auto& r = *colliders.at(c);
            auto h = RayShape(origin, d, nearestOnly && !hits.empty() ? hits[0].distance : ray.maxT, r.geo());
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
}

bool PhysicsWorld::Impl::HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                int layerMask, QueryTriggerInteraction triggers) {
    impl_->Sync();
    Impl::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = Impl::HitTriggers(triggers);
    auto& hits = impl_->rayHits;
    impl_->Cast(origin, direction, maxDistance, f, true, hits);
    if (hits.empty()) return std::nullopt;
    return hits[0];
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    impl_->Sync();
    Impl::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = Impl::HitTriggers(triggers);
    std::vector<RaycastHit> hits;
    impl_->Cast(origin, direction, maxDistance, f, false, hits);
    return hits;
}

}  // namespace engine
