/*
 * Two writers share the lens, one at a time: UpdateFOV eases towards the speed's view each frame,
 * and the FOVChange coroutine takes over for nitro, slow motion and the way back. UpdateFOV stands
 * aside while the coroutine runs.
 */
#include "game/race/KX_CameraFOVHandler.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"

using engine::Mathf::Clamp01;

void KX_CameraFOVHandler::Initialize(engine::VirtualCamera* cam) {
    carCam = engine::Ref<engine::VirtualCamera>(cam);
}

float KX_CameraFOVHandler::fieldOfView() const {
    return carCam ? carCam->lens.fieldOfView : fovMin;
}

void KX_CameraFOVHandler::SetFieldOfView(float fov) {
    if (carCam) carCam->lens.fieldOfView = fov;
}

float KX_CameraFOVHandler::SpeedTarget(float speedKmh) const {
    // Equal limits would divide by zero, so they give fovMin. With the defaults, 150 km/h gives t
    // = 0.5 and 47.5 degrees.
    const float t = maxSpeed == minSpeed ? 0.0f : Clamp01((speedKmh - minSpeed) / (maxSpeed - minSpeed));
    return fovMin + t * (fovMax - fovMin);
}

void KX_CameraFOVHandler::UpdateFOV(float currentSpeed, bool isNitroActive, bool isSlowMoActive) {
    // Stored before the early return, because a running return to speed reads it every frame.
    lastSpeed_ = currentSpeed;
    if (isNitroActive || isSlowMoActive || changing() || !carCam) return;
    const float current = fieldOfView();
    // The clamp stops a long frame from overshooting: 5 per second over 0.3 s would be 1.5 times
    // the gap.
    SetFieldOfView(current + (SpeedTarget(currentSpeed) - current) *
                                 Clamp01(generalTransitionSpeed * engine::Time::deltaTime()));
}

void KX_CameraFOVHandler::StartFOVChange(float targetFOV, float transitionSpeed) {
    // Two running changes would both write the lens and pull it towards different targets.
    if (fovCoroutine.running()) StopCoroutine(fovCoroutine);
    fovCoroutine = StartCoroutine(FOVChange(targetFOV, transitionSpeed, false));
}

void KX_CameraFOVHandler::StartReturnToSpeed(float transitionSpeed) {
    if (fovCoroutine.running()) StopCoroutine(fovCoroutine);
    // The fovMin passed here is replaced on the first pass, since followSpeed recomputes the
    // target.
    fovCoroutine = StartCoroutine(FOVChange(fovMin, transitionSpeed, true));
}

engine::Routine KX_CameraFOVHandler::FOVChange(float target, float rate, bool followSpeed) {
    while (carCam) {
        if (followSpeed) target = SpeedTarget(lastSpeed_);
        const float current = fieldOfView();
        // Each step covers a fraction of the remaining gap, so without the snap the loop would
        // creep on and keep UpdateFOV locked out.
        if (std::fabs(target - current) <= kArrivedDegrees) {
            SetFieldOfView(target);
            co_return;
        }
        SetFieldOfView(current + (target - current) * Clamp01(rate * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
}
