// Scene queries, gravity and the layer collision matrix of the physics world.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // Physics::queriesHitTriggers decides
    Ignore = 1,
    Collide = 2,
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null for a static collider
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // The nearest collider hit by the ray within maxDistance whose object's layer is in layerMask.
    // Colliders that contain the origin are not hit. Wheel colliders are never hit.
    static std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- project settings (process-wide) ----------------------------------------------------------
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Whether queries with UseGlobal report triggers (true by default).
    static inline bool queriesHitTriggers = true;

    // The collision matrix: colliders on layers a and b neither collide nor overlap when ignored.
    // Also decides which layers a wheel collider's suspension ray rests on.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Every layer collides with every other again (tests and a fresh project).
    static void ResetCollisionMatrix();
    // The layers that layer `layer` collides with, as a mask.
    static int GetLayerCollisionMask(int layer);
};

}  // namespace engine
