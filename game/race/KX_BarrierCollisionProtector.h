// A road-side barrier trigger: a car grinding along it is pushed back onto the road and loses its
// sideways speed and its yaw rate at every physics step.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

class KX_BarrierCollisionProtector : public engine::Behaviour {
public:
    // Left guards the left edge and pushes towards +x; Right guards the right edge, towards -x.
    enum class CollisionSide { Left = 0, Right = 1 };

    CollisionSide collisionSide = CollisionSide::Left;

    void OnTriggerStay(engine::Collider& other) override;
};
