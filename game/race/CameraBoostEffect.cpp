/*
 * Polls StartBoostUI::isHolding each frame and, when it changes, replaces the running coroutine
 * with one that blends the lens to the new field of view.
 */
#include "game/race/CameraBoostEffect.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "game/race/StartBoostUI.h"

void CameraBoostEffect::Update() {
    SetIsBoosting(StartBoostUI::isHolding);
}

void CameraBoostEffect::SetIsBoosting(bool boosting) {
    // Without this test the per-frame call would restart the blend every frame and it would never
    // get past its start.
    if (boosting == isBoosting_) return;
    isBoosting_ = boosting;
    if (fovCoroutine.running()) StopCoroutine(fovCoroutine);
    fovCoroutine = StartCoroutine(Jerk(boosting ? boostFOV : originalFOV));
}

engine::Routine CameraBoostEffect::Jerk(float target) {
    if (!virtualCamera) co_return;
    // Starting from the current lens value lets a release half-way turn back without a jump.
    const float start = virtualCamera->lens.fieldOfView;
    float elapsed = 0;
    while (elapsed < jerkDuration) {
        if (!virtualCamera) co_return;
        const float t = jerkDuration > 0 ? engine::Mathf::Clamp01(elapsed / jerkDuration) : 1.0f;
        virtualCamera->lens.fieldOfView = start + (target - start) * t;
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends before it writes the full blend, so the exact target is set here; a zero
    // jerkDuration comes straight here.
    if (virtualCamera) virtualCamera->lens.fieldOfView = target;
}
