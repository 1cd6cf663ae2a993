/*
 * Passes the purchase cut scene's start and end on to its own events, and switches the camera
 * blend between a hard cut and a smooth ease around it. Awake subscribes and OnDestroy
 * unsubscribes with the stored tokens. It also turns off the menu camera or narrows its view on
 * request.
 */
#include "game/menus/CamerasManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

CamerasManager::CamerasManager() {
    RegisterMethod("PlayBuyCarCutScene", [this] { PlayBuyCarCutScene(); });
    RegisterMethod("DisableMainMenuVirtualCamera", [this] { DisableMainMenuVirtualCamera(); });
    RegisterMethod("AnimateVerticalFOV", [this] { AnimateVerticalFOV(); });
}

void CamerasManager::Awake() {
    if (CarBuyCutScene* cut = carBuyCutScene.get()) {
        // Remembers the object subscribed to, so that OnDestroy removes the tokens from that one
        // even if carBuyCutScene is reassigned later.
        subscribed_ = cut;
        startToken_ = cut->OnCarBuyCutSceneStart.Add(this, [this] { CutSceneStarted(); });
        endToken_ = cut->OnCarBuyCutSceneEnd.Add(this, [this] { CutSceneEnded(); });
    }
}

void CamerasManager::OnDestroy() {
    if (CarBuyCutScene* cut = subscribed_.get()) {
        cut->OnCarBuyCutSceneStart.Remove(startToken_);
        cut->OnCarBuyCutSceneEnd.Remove(endToken_);
    }
}

void CamerasManager::CutSceneStarted() {
    OnCarBuyCutSceneStart.Invoke();
    // Cameras now switch at once instead of gliding; CutSceneEnded brings smooth blending back. In
    // both methods the listeners run before the style changes.
    if (cameraBrain) cameraBrain->defaultBlend.style = engine::BlendStyle::Cut;
}

void CamerasManager::CutSceneEnded() {
    OnCarBuyCutSceneEnd.Invoke();
    if (cameraBrain) cameraBrain->defaultBlend.style = engine::BlendStyle::EaseInOut;
}

void CamerasManager::PlayBuyCarCutScene() {
    if (CarBuyCutScene* cut = carBuyCutScene.get()) {
        cut->PlayRandomCarBuyCutScene();
        return;
    }
    engine::Log::Warning("No purchase cut scene in the menu; the purchase ends without one");
    // Raises the end event though no start was raised, so that listeners waiting for the end of
    // the purchase still go on.
    CutSceneEnded();
}

void CamerasManager::DisableMainMenuVirtualCamera() {
    if (mainMenuVirtualCamera) mainMenuVirtualCamera->gameObject()->SetActive(false);
}

void CamerasManager::AnimateVerticalFOV() {
    if (!mainMenuVirtualCamera) {
        engine::Log::Warning("Main Menu Virtual Camera is not assigned.");
        return;
    }
    // Sets the tween's starting value at once, so the view is already at 35 before its first step.
    mainMenuVirtualCamera->lens.fieldOfView = 35;
    // The lambda holds its own reference and tests it at each step, because the camera may be
    // destroyed while the view narrows from 35 to 30.
    engine::Ref<engine::VirtualCamera> cam = mainMenuVirtualCamera;
    engine::Tweens::Virtual(35, 30, duration, [cam](float v) {
        if (cam) cam->lens.fieldOfView = v;
    }).LinkTo(this);
}
