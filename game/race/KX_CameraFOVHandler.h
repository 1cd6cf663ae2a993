// The race camera's field of view: widened with speed, pulled wider for nitro and narrower for slow
// motion, on the chase virtual camera. All easing runs on game time.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class VirtualCamera;
}

class KX_CameraFOVHandler : public engine::Behaviour {
public:
    float fovMin = 40;                 // degrees at or below minSpeed; where nitro and slow motion return to
    float fovMax = 55;                 // degrees at or above maxSpeed
    float slowMoFOV = 30;              // degrees during slow motion
    float nitroFOV = 65;               // degrees during nitro
    float minSpeed = 100;              // km/h from which the view widens
    float maxSpeed = 200;              // km/h at which it is widest (also full blur and wind trails)
    float generalTransitionSpeed = 5;  // per second, the speed-driven easing
    float nitroActivateSpeed = 8;
    float nitroDeactivateSpeed = 5;
    float slowMoActivateSpeed = 6;
    float slowMoDeactivateSpeed = 4;
    // A change ends within this many degrees of its target and snaps onto it.
    static constexpr float kArrivedDegrees = 0.01f;

    engine::Ref<engine::VirtualCamera> carCam;
    engine::RoutineHandle fovCoroutine;

    void Initialize(engine::VirtualCamera* cam);
    // The speed-driven easing; nothing while nitro or slow motion is on, or a change is running.
    void UpdateFOV(float currentSpeed, bool isNitroActive, bool isSlowMoActive);
    // Replaces the change in progress with one towards `targetFOV`.
    void StartFOVChange(float targetFOV, float transitionSpeed);
    // Replaces the change in progress with the way back from nitro or slow motion: towards where the
    // speed puts the view (fovMin at or below minSpeed), after which the speed easing takes over.
    void StartReturnToSpeed(float transitionSpeed);

    // Where the speed puts the view.
    float SpeedTarget(float speedKmh) const;
    bool changing() const { return fovCoroutine.running(); }
    float fieldOfView() const;

private:
    engine::Routine FOVChange(float target, float rate, bool followSpeed);
    void SetFieldOfView(float fov);
    float lastSpeed_ = 0;
};
