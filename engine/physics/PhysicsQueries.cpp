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

void PhysicsWorld::Impl::Cast(Vector3 origin, Vector3 direction, float maxDistance, const RayFilter& f,
                              bool nearestOnly, std::vector<RaycastHit>& hits) {
    hits.clear();
    float len = direction.magnitude();
    if (len < 1e-9f || !(maxDistance > 0)) return;
    Vector3 d = direction / len;
    float maxT = std::min(maxDistance, kMaxRayDistance);
    btVector3 from = Bt(origin), to = Bt(origin + d * maxT);
    RayCandidates& cb = rayCandidates;
    cb.actors.clear();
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
            if (f.wheel && Physics::GetIgnoreLayerCollision(f.wheel->gameObject()->layer, layer)) continue;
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
