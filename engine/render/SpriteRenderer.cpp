#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    // A billboard may face any way: a cube around its largest side.
    const float half = 0.5f * std::max(std::abs(size.x * s.x), std::abs(size.y * s.y));
    if (billboard) return {t->position(), {half, half, half}};
    const Vector3 right = t->right() * (0.5f * size.x * s.x);
    const Vector3 up = t->up() * (0.5f * size.y * s.y);
    Vector3 ext{std::abs(right.x) + std::abs(up.x), std::abs(right.y) + std::abs(up.y),
                std::abs(right.z) + std::abs(up.z)};
    return {t->position(), ext};
}

}  // namespace engine
