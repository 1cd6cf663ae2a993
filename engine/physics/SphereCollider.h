// A sphere; the radius is scaled by the largest axis of the transform's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    ColliderSetting<Vector3> center;
    ColliderSetting<float> radius = 0.5f;

    Bounds bounds() const override;
};

}  // namespace engine
