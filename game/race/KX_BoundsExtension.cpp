/*
 * Clamps the position of `t` to `target` on each axis, which leaves a position already inside
 * unchanged, then tests that point against `bounds`.
 */
#include "game/race/KX_BoundsExtension.h"

#include <algorithm>

#include "engine/core/Transform.h"

using namespace engine;

bool KX_BoundsExtension::ContainBounds(const Transform& t, const Bounds& bounds, const Bounds& target) {
    Vector3 p = t.position(), lo = target.min(), hi = target.max();
    Vector3 nearest{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
    return bounds.Contains(nearest);
}
