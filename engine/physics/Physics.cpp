/*
 * Passes ray queries on to the current engine's physics world and holds the process-wide gravity
 * and layer matrix. The matrix has one 32-bit row per layer and is kept symmetric, so a lookup
 * reads a single row.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// A function-local static is built on first use, so static initialisers elsewhere can already call
// it.
Vector3& Gravity() {
    static Vector3 g{0, -9.81f, 0};
    return g;
}
// Bit b of row a set: layers a and b collide.
std::array<uint32_t, 32>& Matrix() {
    static std::array<uint32_t, 32> m = [] {
        std::array<uint32_t, 32> all{};
        all.fill(0xFFFFFFFFu);
        return all;
    }();
    return m;
}
bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    return Engine::Current().GetSystem<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask,
                                                               triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return Engine::Current().GetSystem<PhysicsWorld>().RaycastAll(origin, direction, maxDistance, layerMask,
                                                                  triggers);
}

Vector3 Physics::gravity() {
    return Gravity();
}
void Physics::SetGravity(Vector3 g) {
    Gravity() = g;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("IgnoreLayerCollision: layers {0} and {1} must be 0..31", layerA, layerB);
        return;
    }
    auto& m = Matrix();
    uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        // Both halves are written to keep the matrix symmetric: ignoring layers 8 and 9 clears bit
        // 9 of row 8 and bit 8 of row 9.
        m[layerA] &= ~bitB;
        m[layerB] &= ~bitA;
    } else {
        m[layerA] |= bitB;
        m[layerB] |= bitA;
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer out of range counts as not ignored here, while GetLayerCollisionMask() gives it an
    // empty mask.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (Matrix()[layerA] & (1u << layerB)) == 0;
}

void Physics::ResetCollisionMatrix() {
    Matrix().fill(0xFFFFFFFFu);
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    // An untouched row has all 32 bits set and comes out as -1, the same value as AllLayers.
    return static_cast<int>(Matrix()[layer]);
}

}  // namespace engine
