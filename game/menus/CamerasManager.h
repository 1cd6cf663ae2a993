// The menu's cameras: relays the purchase cut scene's start and end to the menu and switches the
// camera rig's default blend (a cut into the cut scene, an ease out of it), switches the menu's
// virtual camera off for the guided purchase and animates its field of view on request.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/VirtualCamera.h"
#include "game/menus/CarBuyCutScene.h"

class CamerasManager : public engine::Behaviour {
public:
    engine::Event<> OnCarBuyCutSceneStart;
    engine::Event<> OnCarBuyCutSceneEnd;
    engine::Ref<engine::VirtualCamera> mainMenuVirtualCamera;  // unset: the menu camera moves itself
    engine::Ref<engine::CameraBrain> cameraBrain;
    float duration = 0;  // s, the field-of-view animation
    engine::Ref<CarBuyCutScene> carBuyCutScene;

    CamerasManager();
    void Awake() override;
    void OnDestroy() override;

    // Plays a random purchase cut scene; without one the end is raised at once.
    void PlayBuyCarCutScene();
    void DisableMainMenuVirtualCamera();
    void AnimateVerticalFOV();

private:
    void CutSceneStarted();
    void CutSceneEnded();

    engine::Ref<CarBuyCutScene> subscribed_;
    engine::EventToken startToken_ = 0, endToken_ = 0;
};
