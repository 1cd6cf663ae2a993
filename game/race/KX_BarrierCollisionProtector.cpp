/*
 * Finds the vehicle at the root of whatever collider stays in the trigger, then pushes it along
 * world x and cancels its sideways and turning motion.
 */
#include "game/race/KX_BarrierCollisionProtector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"

using namespace engine;

void KX_BarrierCollisionProtector::OnTriggerStay(Collider& other) {
    Transform* root = other.transform()->root();
    VehicleController* vehicle = root ? root->gameObject()->GetComponent<VehicleController>() : nullptr;
    if (!vehicle) return;
    Rigidbody* rb = vehicle->rigid();
    if (!rb) return;
    float push = collisionSide == CollisionSide::Left ? 50.0f : -50.0f;
    // Acceleration mode ignores mass, so light and heavy cars get the same push.
    rb->AddForce({push, 0, 0}, ForceMode::Acceleration);
    rb->velocity = {0, rb->velocity.y, rb->velocity.z};
    // Pitch rate is kept; roll is stopped along with yaw.
    rb->angularVelocity = {rb->angularVelocity.x, 0, 0};
}
