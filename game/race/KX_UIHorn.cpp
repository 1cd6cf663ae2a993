/*
 * Pointer events only set a flag, and Update copies it to the active player vehicle every frame,
 * so a car that becomes active during a press gets the beams too.
 */
#include "game/race/KX_UIHorn.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSpawner.h"

void KX_UIHorn::OnPointerDown(const engine::PointerEventData&) {
    isPressing = true;
}

void KX_UIHorn::OnPointerUp(const engine::PointerEventData&) {
    isPressing = false;
}

void KX_UIHorn::OnEnable() {
    // Checked at each enable, so switching the object on again cannot bring the button back.
    if (!engine::MobileControls::mobileControlsEnabled) gameObject()->SetActive(false);
}

// A hidden button gets no release: let go of the beams with it.
void KX_UIHorn::OnDisable() {
    isPressing = false;
}

void KX_UIHorn::Update() {
    if (engine::VehicleController* car = engine::VehicleSpawner::ActivePlayerVehicle())
        car->highBeamHeadLightsOn = isPressing;
}
