#include "scenes/race/RaceCameras.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/race/KX_PlayerHandler.h"

namespace {

// Points the chase camera at the player's car each time one is spawned.
class ChaseCameraTarget : public engine::Behaviour {
public:
    engine::Ref<engine::VirtualCamera> vcam;

    void Awake() override {
        KX_PlayerHandler::OnPlayerSpawned.Add(this, &ChaseCameraTarget::OnPlayerSpawned);
    }
    void OnDestroy() override {
        KX_PlayerHandler::OnPlayerSpawned.Remove(this, &ChaseCameraTarget::OnPlayerSpawned);
    }
    void OnPlayerSpawned(KX_PlayerHandler* car) {
        if (!vcam || !car) return;
        vcam->follow = car->transform();
        vcam->lookAt = car->transform();
    }
};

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
    camera->fieldOfView = 60;
    camera->farClipPlane = 1200;
    main->AddComponent<engine::CameraBrain>()->defaultBlend.time = 0.5f;

    engine::GameObject* chase = engine::GameObject::Create("Chase Camera");
    auto* vcam = chase->AddComponent<engine::VirtualCamera>();
    vcam->followOffset = {0, 2.6f, -7.0f};
    vcam->lookAtOffset = {0, 1.0f, 4.0f};
    vcam->followDamping = 0.15f;
    vcam->lens.fieldOfView = 62;
    chase->AddComponent<ChaseCameraTarget>()->vcam = vcam;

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
}
