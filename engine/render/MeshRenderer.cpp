/*
 * Computes the world box of a scaled, rotated primitive from its centre and half extents.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    Transform* t = transform();
    Vector3 s = Vector3::Scale(size, t->lossyScale());
    // Absolute values keep the extents positive under a mirrored, negative scale.
    Vector3 e{std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    // Axis-aligned box around the rotated shape.
    Quaternion r = t->rotation();
    Vector3 ax = r * Vector3{e.x, 0, 0}, ay = r * Vector3{0, e.y, 0}, az = r * Vector3{0, 0, e.z};
    // Sums each half axis's reach: a unit box turned 45 degrees about z reaches about 0.707 in x.
    Vector3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {t->TransformPoint(offset), ext};
}

}  // namespace engine
