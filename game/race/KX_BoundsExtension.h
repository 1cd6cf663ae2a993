// A geometry test used by the traffic pool to keep new cars from landing on others.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

class KX_BoundsExtension {
public:
    // True when the point of `target` nearest to the position of `t` lies inside `bounds` (both
    // boxes axis-aligned, in world space).
    static bool ContainBounds(const engine::Transform& t, const engine::Bounds& bounds,
                              const engine::Bounds& target);
};
