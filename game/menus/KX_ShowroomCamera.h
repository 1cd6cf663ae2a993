// The showroom camera: orbits the car on show. A drag (mouse or touch, fed through OnDrag) or a
// controller's right stick (the "OrbitHorizontal"/"OrbitVertical" axes) turns it; left alone it
// turns slowly on its own. Drags turn it only while drag orbit is on (the showroom screens turn it
// on; a long press on the title screen does for as long as it is held).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class KX_ShowroomCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;  // the showroom spot
    engine::Vector3 targetOffset{0, 0.6f, 0};
    float distance = 11;
    // Metres to the camera's right of the car that the camera looks at: a positive value moves the
    // car left on screen (to make room for a panel on the right).
    float lookShift = 0;
    float horizontal = 35;  // degrees around the car, 0 = in front
    float vertical = 12;    // degrees above the car
    float minVertical = 2, maxVertical = 60;
    float dragDegreesPerPixel = 0.25f;
    float stickDegreesPerSecond = 120;
    bool autoRotate = true;
    float autoRotateSpeed = 8;  // degrees per second while nobody turns it
    float idleBeforeAutoRotate = 3;
    bool dragOrbitEnabled = false;  // off when it first runs
    // The pose ResetOrbit returns to: the one it had when it first ran.
    float defaultHorizontal = 35, defaultVertical = 12;

    KX_ShowroomCamera();
    void Start() override;

    void StartOrbiting() { autoRotate = true; }
    // Back to the pose it first had, not turning by itself.
    void ResetOrbit();
    void EnableDragOrbit(bool state) { dragOrbitEnabled = state; }
    void ToggleAutoRotation(bool state) { autoRotate = state; }
    void SetHorizontal(float degrees) { horizontal = degrees; }
    void SetVertical(float degrees);
    // A drag of `pixels` on the showroom (x turns around the car, y tilts).
    void OnDrag(engine::Vector2 pixels);

    void LateUpdate() override;

private:
    void Place();
    float idle_ = 1000;
};
