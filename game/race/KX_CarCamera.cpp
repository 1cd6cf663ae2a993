/*
 * Start wires the field-of-view driver and the audio listener, the spawn event supplies the car,
 * and Update then feeds that car's speed to the view, the blur and the wind trails. The nitro and
 * slow-motion flags have two uses: they hold off the speed-driven easing, and they decide where
 * the view goes when one effect ends while the other is still on. Until a car has spawned, Update
 * does nothing.
 */
#include "game/race/KX_CarCamera.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/race/KX_CameraFOVHandler.h"
#include "game/race/RadialBlur.h"

KX_CarCamera* KX_CarCamera::Instance() {
    if (!instance_) instance_ = engine::Ref<KX_CarCamera>(engine::FindObjectOfType<KX_CarCamera>(false));
    return instance_.get();
}

void KX_CarCamera::Awake() {
    // The gear events stay subscribed for the component's whole life, unlike the spawn, death and
    // camera events, which OnEnable and OnDisable pair.
    engine::VehicleController::OnGearUp.Add(this, &KX_CarCamera::OnGearUp);
    engine::VehicleController::OnGearDown.Add(this, &KX_CarCamera::OnGearDown);
}

void KX_CarCamera::OnDestroy() {
    engine::VehicleController::OnGearUp.Remove(this, &KX_CarCamera::OnGearUp);
    engine::VehicleController::OnGearDown.Remove(this, &KX_CarCamera::OnGearDown);
    // Clears the cache only when it holds this camera, so destroying a second one leaves the
    // cached one in place.
    if (instance_.get() == this) instance_.reset();
}

// A car that spawns while this component is disabled is not picked up, as the spawn handler is the
// one place that sets player.
void KX_CarCamera::OnEnable() {
    KX_PlayerHandler::OnPlayerSpawned.Add(this, &KX_CarCamera::KX_PlayerHandler_OnPlayerSpawned);
    KX_PlayerHandler::OnPlayerDied.Add(this, &KX_CarCamera::KX_PlayerHandler_OnPlayerDied);
    engine::VehicleController::OnChangeCamera.Add(this, &KX_CarCamera::OnChangeCamera);
}

void KX_CarCamera::OnDisable() {
    KX_PlayerHandler::OnPlayerSpawned.Remove(this, &KX_CarCamera::KX_PlayerHandler_OnPlayerSpawned);
    KX_PlayerHandler::OnPlayerDied.Remove(this, &KX_CarCamera::KX_PlayerHandler_OnPlayerDied);
    engine::VehicleController::OnChangeCamera.Remove(this, &KX_CarCamera::OnChangeCamera);
}

void KX_CarCamera::Start() {
    radialBlur = engine::Ref<RadialBlur>(GetComponent<RadialBlur>());
    fovHandler = engine::Ref<KX_CameraFOVHandler>(GetComponent<KX_CameraFOVHandler>());
    // Until this call the driver has no lens to write, and its fieldOfView reports fovMin.
    if (fovHandler) fovHandler->Initialize(carCam.get());

    // The ear sits on a child of the camera, so that it goes wherever the camera goes.
    for (auto* listener : gameObject()->GetComponents<engine::AudioListener>())
        engine::Destroy(listener);
    // The listeners on the camera object itself are destroyed first, so that the new one does not
    // become a second ear.
    engine::GameObject* ear = engine::GameObject::Create(kListenerName, transform());
    ear->transform()->SetLocalPosition(engine::Vector3::zero());
    ear->transform()->SetLocalRotation(engine::Quaternion::identity());
    ear->AddComponent<engine::AudioListener>();
}

void KX_CarCamera::KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* car) {
    if (!car) return;
    player = engine::Ref<KX_PlayerHandler>(car);
    if (carCam) {
        carCam->lookAt = car->transform();
        carCam->follow = car->transform();
    }
    // Taken from each spawned car, so the trails in Update belong to the current one.
    windParticles = car->windParticles;
}

void KX_CarCamera::KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler*, KX_PlayerHandler::Scores,
                                                 KX_PlayerHandler::LevelFailedReason) {
    // Stops Update, so the blur and trail values stay as last written.
    SetEnabled(false);
}

// The controller's speed comes first, the car's own field stands in when it has no controller, and
// no car gives 0.
float KX_CarCamera::PlayerSpeed() const {
    KX_PlayerHandler* car = player.get();
    if (!car) return 0;
    if (car->carController) return car->carController->speed();
    return car->speed;
}

void KX_CarCamera::Update() {
    if (!player) return;
    const float speed = PlayerSpeed();
    if (fovHandler) fovHandler->UpdateFOV(speed, isNitroActive, isSlowMoActive);
    const float maxSpeed = fovHandler ? fovHandler->maxSpeed : 200.0f;
    // Measured from zero, not from the driver's minSpeed: at 100 of 200 km/h the blur is already
    // 0.1 and the trails 0.5, while the view is still at its narrowest.
    const float t = maxSpeed > 0 ? engine::Mathf::Clamp01(speed / maxSpeed) : 0.0f;
    if (radialBlur) radialBlur->blurAmount = 0.2f * t;
    if (windParticles) windParticles->trailRatio = t;
}

void KX_CarCamera::ActivateNitro() {
    // The flag outlasts the change it starts: once the view has arrived, it keeps UpdateFOV from
    // easing it back to the speed's view.
    isNitroActive = true;
    if (fovHandler) fovHandler->StartFOVChange(fovHandler->nitroFOV, fovHandler->nitroActivateSpeed);
}

void KX_CarCamera::DeactivateNitro() {
    isNitroActive = false;
    if (!fovHandler) return;
    // Slow motion may still be on, in which case the view goes to its angle and not back to the
    // speed's.
    if (isSlowMoActive)
        fovHandler->StartFOVChange(fovHandler->slowMoFOV, fovHandler->slowMoActivateSpeed);
    else
        fovHandler->StartReturnToSpeed(fovHandler->nitroDeactivateSpeed);
}

// The later effect wins: started during nitro, this replaces the nitro change and the view
// narrows.
void KX_CarCamera::ActivateSlowMo() {
    isSlowMoActive = true;
    if (fovHandler) fovHandler->StartFOVChange(fovHandler->slowMoFOV, fovHandler->slowMoActivateSpeed);
}

void KX_CarCamera::DeactivateSlowMo() {
    isSlowMoActive = false;
    if (!fovHandler) return;
    // Mirror of DeactivateNitro: nitro that is still on takes the view back to its wide angle.
    if (isNitroActive)
        fovHandler->StartFOVChange(fovHandler->nitroFOV, fovHandler->nitroActivateSpeed);
    else
        fovHandler->StartReturnToSpeed(fovHandler->slowMoDeactivateSpeed);
}

void KX_CarCamera::OnChangeCamera() {
    engine::Log::Info("Camera change triggered");
}
void KX_CarCamera::OnGearUp() {
    engine::Log::Info("OnGearUp");
}
void KX_CarCamera::OnGearDown() {
    engine::Log::Info("OnGearDown");
}
