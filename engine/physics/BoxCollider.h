// An oriented box; centre and size in the object's local space (scaled by the transform).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    ColliderSetting<Vector3> center;
    ColliderSetting<Vector3> size = Vector3::one();

    Bounds bounds() const override;
};

}  // namespace engine
