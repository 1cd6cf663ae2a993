/*
 * Finds the main camera and turns world points into camera space, clip space and screen pixels.
 * WorldToScreenPoint uses the view matrix but does the perspective scaling itself, without the
 * near and far planes.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FindCached.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace engine {

Camera* Camera::main() {
    Camera* found = nullptr;
    Engine::Current().VisitInHierarchyOrder(false, [&](GameObject& go) {
        // The visit goes on after a match, so the found check keeps the first one; a tagged object
        // without an enabled camera is passed over.
        if (found || go.tag != "MainCamera" || go.destroying()) return;
        if (auto* c = go.GetComponent<Camera>(); c && c->enabled()) found = c;
    });
    return found;
}

Camera* Camera::main(Ref<Camera>& cache) {
    return FindCached(
        cache, [] { return main(); },
        [](Camera& c) {
            return !c.destroying() && c.isActiveAndEnabled() && c.gameObject()->CompareTag("MainCamera");
        });
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Multiplied on the right, the roll turns about the camera's own forward axis.
    const Quaternion r = t->rotation() * Quaternion::AngleAxis(dutch, Vector3::forward());
    // RigidInverse needs a matrix without scale, hence the unit scale here.
    return Matrix4x4::TRS(t->position(), r, Vector3::one()).RigidInverse();
}

Matrix4x4 Camera::projectionMatrix(float aspect) const {
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, float w, float h) const {
    const Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(world);
    // At or behind the camera the divide by z has no usable result; callers must check z before
    // using x and y.
    if (local.z <= 1e-4f) return {0, 0, local.z};
    const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float aspect = h > 0 ? w / h : 1.0f;
    const float x = (local.x * f / aspect) / local.z, y = (local.y * f) / local.z;
    // Maps -1..1 to pixels: at 90 degrees on a 200x100 screen, local (1,1,2) gives x 0.25 and y
    // 0.5, so pixel (125,75).
    return {(x * 0.5f + 0.5f) * w, (y * 0.5f + 0.5f) * h, local.z};
}

bool Camera::RenderToCubemap(Cubemap& target) {
    if (!isActiveAndEnabled()) return false;
    ++target.renderCount;
    return true;
}

}  // namespace engine
