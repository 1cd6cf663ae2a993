/*
 * Grows one box around the world bounds of the renderers under a transform, corner by corner, and
 * returns its midpoint.
 */
#include "game/race/KX_GetBounds.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

engine::Vector3 KX_GetBounds::GetBoundsCenter(const engine::Transform* t) {
    if (!t) return engine::Vector3::zero();
    bool any = false;
    engine::Vector3 lo, hi;
    for (engine::Renderer* r : t->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        const engine::Bounds b = r->bounds();
        const engine::Vector3 mn = b.min(), mx = b.max();
        // The first box sets both corners. Starting from zero instead would pull the world origin
        // into the union.
        if (!any) {
            lo = mn;
            hi = mx;
            any = true;
            continue;
        }
        lo = {std::min(lo.x, mn.x), std::min(lo.y, mn.y), std::min(lo.z, mn.z)};
        hi = {std::max(hi.x, mx.x), std::max(hi.y, mx.y), std::max(hi.z, mx.z)};
    }
    // Corners at x = 2 and x = 6 give a centre at x = 4.
    return any ? (lo + hi) * 0.5f : engine::Vector3::zero();
}
