// The race's chase camera, on the engine camera that draws the race beside its radial blur and its
// field-of-view driver: the chase virtual camera follows and looks at the player car once it is
// spawned, the view widens with speed (wider still for nitro, narrower for slow motion), the blur
// and the car's wind trails grow with speed, and the camera switches itself off at the race end.
#pragma once

#include "engine/core/Component.h"
#include "game/race/KX_PlayerHandler.h"

namespace engine {
class ParticleSystem;
class VirtualCamera;
}  // namespace engine
class KX_CameraFOVHandler;
class RadialBlur;

class KX_CarCamera : public engine::Behaviour {
public:
    static constexpr const char* kListenerName = "Audio Listener";

    // The cached camera; when none is cached (or it was destroyed), the first one in the scene.
    static KX_CarCamera* Instance();

    engine::Ref<RadialBlur> radialBlur;
    engine::Ref<engine::ParticleSystem> windParticles;
    engine::Ref<engine::VirtualCamera> carCam;  // scene data: the chase virtual camera
    engine::Ref<KX_CameraFOVHandler> fovHandler;
    engine::Ref<KX_PlayerHandler> player;
    bool isNitroActive = false;
    bool isSlowMoActive = false;

    void ActivateNitro();
    void DeactivateNitro();
    void ActivateSlowMo();
    void DeactivateSlowMo();

    // The speed the view follows: the car's own (also before the race starts and in cut scenes).
    float PlayerSpeed() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* car);
    void KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                                       KX_PlayerHandler::LevelFailedReason reason);
    void OnChangeCamera();
    void OnGearUp();
    void OnGearDown();

    static inline engine::Ref<KX_CarCamera> instance_;
};
