// The centre of everything drawn under a transform.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

class KX_GetBounds {
public:
    // The centre of the union of the world bounds of every renderer under `t` (itself included);
    // the zero vector when there is none.
    static engine::Vector3 GetBoundsCenter(const engine::Transform* t);
};
