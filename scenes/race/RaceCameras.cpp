#include "scenes/race/RaceCameras.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/VirtualCamera.h"
#include "game/race/CameraBoostEffect.h"
#include "game/race/CameraTilt.h"
#include "game/race/KX_CameraFOVHandler.h"
#include "game/race/KX_CarCamera.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/RadialBlur.h"
#include "game/race/SaturationController.h"
#include "game/race/SlowMoManager.h"

namespace {

// When a race is lost, hands the view to the wreck camera, which frames the car from behind and
// above along the road (not along the wrecked car's heading, which may point at the roadside), low
// in the picture where the failure card leaves it in view.
class WreckCameraOnFailure : public engine::Behaviour {
public:
    engine::Ref<engine::VirtualCamera> wreck;

    void OnEnable() override {
        token_ = KX_PlayerHandler::OnPlayerDied.Add(
            this,
            [this](KX_PlayerHandler* car, KX_PlayerHandler::Scores, KX_PlayerHandler::LevelFailedReason) {
                if (!wreck || !car || !car->hasFailed) return;
                wreck->follow = car->transform();
                wreck->lookAt = car->transform();
                wreck->gameObject()->SetActive(true);
            });
    }
    void OnDisable() override { KX_PlayerHandler::OnPlayerDied.Remove(token_); }

private:
    engine::EventToken token_{};
};

}  // namespace

void BuildRaceCameras(engine::Scene&) {
    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    main->tag = "MainCamera";
    main->transform()->SetPosition({0, 3, -8});
    auto* camera = main->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    camera->farClipPlane = 1200;
    main->AddComponent<engine::CameraBrain>()->defaultBlend.time = 0.5f;
    auto* blur = main->AddComponent<RadialBlur>();
    blur->blurMaterial.name = "RadialBlur";
    main->AddComponent<KX_CameraFOVHandler>();
    auto* carCamera = main->AddComponent<KX_CarCamera>();

    // Behind and above the car; a narrow lens at low speed, so the widening reads as speed.
    engine::GameObject* chase = engine::GameObject::Create("Chase Camera");
    auto* vcam = chase->AddComponent<engine::VirtualCamera>();
    vcam->followOffset = {0, 3.1f, -8.6f};
    vcam->lookAtOffset = {0, 1.0f, 4.0f};
    vcam->followDamping = 0.15f;
    vcam->lens.fieldOfView = 40;
    carCamera->carCam = vcam;
    chase->AddComponent<CameraBoostEffect>()->virtualCamera = vcam;
    // The steering buttons are the race screens'; they are handed over when those are built.
    chase->AddComponent<CameraTilt>()->virtualCamera = vcam;

    engine::GameObject* wreckGo = engine::GameObject::Create("Wreck Camera");
    auto* wreck = wreckGo->AddComponent<engine::VirtualCamera>();
    wreck->priority = 50;
    wreck->bindingMode = engine::BindingMode::WorldSpace;
    wreck->followOffset = {0, 3.5f, -9.0f};
    wreck->lookAtOffset = {0, 2.5f, 6.0f};
    wreck->followDamping = 0.3f;
    wreck->lens.fieldOfView = 60;
    wreckGo->SetActive(false);
    chase->AddComponent<WreckCameraOnFailure>()->wreck = wreck;

    // Slow motion's look: cooler, greyer, darker at the edges; its weight glides in with the time.
    engine::GameObject* slowMo = engine::GameObject::Create("SlowMoManager");
    auto* slowLook = slowMo->AddComponent<engine::PostProcessVolume>();
    slowLook->priority = 2;
    slowLook->weight = 0;
    slowLook->profile.saturation = -55;
    slowLook->profile.contrast = 12;
    slowLook->profile.colorFilter = engine::Color{0.78f, 0.9f, 1.0f, 1};
    slowLook->profile.vignette = 0.55f;
    slowMo->AddComponent<SlowMoManager>()->postProcessVolume = slowLook;

    // The health look: full colour at full health, greyer with every hit.
    engine::GameObject* health = engine::GameObject::Create("HealthLook");
    auto* healthLook = health->AddComponent<engine::PostProcessVolume>();
    healthLook->priority = 1;
    healthLook->weight = 0.25f;
    healthLook->profile.saturation = 100;
    health->AddComponent<SaturationController>();
}
