/*
 * Keeps a camera on a sphere around a target, described by two angles in degrees and a distance.
 * Drags, the stick and automatic turning only change the angles; LateUpdate then calls Place once
 * a frame to turn them into a position and a view direction. Every tilt passes through
 * SetVertical, and idle_ holds the seconds since the last input.
 */
#include "game/menus/KX_ShowroomCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"

KX_ShowroomCamera::KX_ShowroomCamera() {
    RegisterMethod("StartOrbiting", [this] { StartOrbiting(); });
    RegisterMethod("ResetOrbit", [this] { ResetOrbit(); });
}

void KX_ShowroomCamera::Start() {
    defaultHorizontal = horizontal;
    defaultVertical = vertical;
    dragOrbitEnabled = false;
}

void KX_ShowroomCamera::ResetOrbit() {
    autoRotate = false;
    horizontal = defaultHorizontal;
    SetVertical(defaultVertical);
}

void KX_ShowroomCamera::SetVertical(float degrees) {
    vertical = std::clamp(degrees, minVertical, maxVertical);
}

void KX_ShowroomCamera::OnDrag(engine::Vector2 pixels) {
    if (!dragOrbitEnabled) return;
    horizontal += pixels.x * dragDegreesPerPixel;
    SetVertical(vertical - pixels.y * dragDegreesPerPixel);
    idle_ = 0;
}

void KX_ShowroomCamera::LateUpdate() {
    const float dt = engine::Time::unscaledDeltaTime();
    const float sx = engine::Input::GetAxis("OrbitHorizontal");
    const float sy = engine::Input::GetAxis("OrbitVertical");
    if (std::fabs(sx) > 0.01f || std::fabs(sy) > 0.01f) {
        horizontal += sx * stickDegreesPerSecond * dt;
        SetVertical(vertical + sy * stickDegreesPerSecond * dt);
        idle_ = 0;
    }
    // idle_ starts at 1000, so automatic turning begins at once; after any input it waits
    // idleBeforeAutoRotate seconds.
    idle_ += dt;
    if (autoRotate && idle_ >= idleBeforeAutoRotate) horizontal += autoRotateSpeed * dt;
    horizontal = std::fmod(horizontal, 360.0f);
    Place();
}

void KX_ShowroomCamera::Place() {
    const engine::Vector3 centre = (target ? target->position() : engine::Vector3::zero()) + targetOffset;
    const float h = horizontal * engine::Mathf::Deg2Rad, v = vertical * engine::Mathf::Deg2Rad;
    const engine::Vector3 offset{std::sin(h) * std::cos(v) * distance, std::sin(v) * distance,
                                 std::cos(h) * std::cos(v) * distance};
    // A level unit vector at right angles to the offset. Adding it to both the position and the
    // look-at point slides the picture sideways without changing the view angle.
    const engine::Vector3 right{std::cos(h), 0, -std::sin(h)};
    transform()->SetPosition(centre + offset + right * lookShift);
    transform()->LookAt(centre + right * lookShift);
}
