// The physics world of an engine (Bullet underneath): bodies, static colliders and triggers, stepped
// once per fixed step. Fetch it with Engine::Current().GetSystem<PhysicsWorld>().
//
// Each step: external transform moves are taken over, forces and wheel colliders act, the world is
// integrated, poses go back to the transforms, and then trigger callbacks and collision callbacks
// are delivered, in a fixed order sorted by the instance ids of the collider pairs. Exits also
// fire at once when a collider leaves the world (disabled, deactivated, destroyed).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;
    void OnSceneUnloaded() override;
    void OnObjectDestroyed(GameObject& go) override;
    void OnComponentDestroyed(Component& c) override;

    // Number of steps taken since the world was made.
    uint64_t stepCount() const { return stepCount_; }
    // Wall seconds spent inside the physics library's own step, for benchmarks.
    double librarySeconds() const { return librarySeconds_; }
    // Takes over transform moves and collider changes now (queries and steps do this themselves).
    void SyncTransforms();

    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                      QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);

    // ---- called by the components ------------------------------------------------------------------
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // The world that the current engine has, if it has made one.
    static PhysicsWorld* Find();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    uint64_t stepCount_ = 0;
    double librarySeconds_ = 0;
};

}  // namespace engine
