// A capsule along one local axis; height includes both caps.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    ColliderSetting<Vector3> center;
    ColliderSetting<float> radius = 0.5f;
    ColliderSetting<float> height = 2.0f;
    ColliderSetting<int> direction = 1;  // 0 = x, 1 = y, 2 = z

    Bounds bounds() const override;
};

}  // namespace engine
