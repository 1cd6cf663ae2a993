/*
 * Start requests hand a timeline to the director and the finish request plays an animator state;
 * the matching start and end methods are then called back by name and raise the events. When the
 * director, the timeline or the finish state is missing, those methods are called directly
 * instead, so listeners still get a start followed by an end. The object attaches itself to the
 * target car, so its child cameras travel with it.
 */
#include "game/race/CutSceneManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Director.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "engine/vehicle/MobileButton.h"

CutSceneManager::CutSceneManager() {
    // The strings are the keys by which these methods are called, so each must keep the exact
    // spelling its callers use, ToggleRightt included.
    RegisterMethod("StartCutSceneStart", [this] { StartCutSceneStart(); });
    RegisterMethod("StartCutSceneEnd", [this] { StartCutSceneEnd(); });
    RegisterMethod("FinishCutSceneEnd", [this] { FinishCutSceneEnd(); });
    RegisterMethod("TriggerStartCutSceneAnime", [this](const engine::MethodArg& arg) {
        TriggerStartCutSceneAnime(engine::ArgAs<std::string>(arg));
    });
    RegisterMethod("ToggleLeft", [this] { ToggleLeft(); });
    RegisterMethod("ToggleRightt", [this] { ToggleRightt(); });
    RegisterMethod("SetFirstCameFollow", [this] { SetFirstCameFollow(); });
    RegisterMethod("TriggerStartCutSceneLong", [this] { TriggerStartCutSceneLong(); });
    RegisterMethod("TriggerStartCutSceneSmall", [this] { TriggerStartCutSceneSmall(); });
    RegisterMethod("TriggerFinishCutScene", [this] { TriggerFinishCutScene(); });
}

void CutSceneManager::Awake() {
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void CutSceneManager::SetTargetGameObject(engine::GameObject* target) {
    targetGameObject = engine::Ref<engine::GameObject>(target);
    RideWithTarget();
}

void CutSceneManager::RideWithTarget() {
    engine::GameObject* target = targetGameObject.get();
    if (!target) return;
    transform()->SetParent(target->transform(), false);
    // Zeroed after the parenting because a local position is measured from the current parent;
    // this puts the object on the car's origin.
    transform()->SetLocalPosition(engine::Vector3::zero());
}

void CutSceneManager::PlayStart(const std::shared_ptr<const engine::TimelineAsset>& asset,
                                const char* which) {
    if (!playableDirector || !asset) {
        // Without it the race would wait forever for the cut scene's end.
        engine::Log::Error("CutSceneManager on {0}: no {1} start cut scene to play; it ends at once", name(),
                           which);
        // Both events are raised before the trigger call returns, whereas a played timeline leaves
        // them to its own signals later.
        StartCutSceneStart();
        StartCutSceneEnd();
        return;
    }
    playableDirector->Play(asset);
}

void CutSceneManager::TriggerStartCutSceneLong() {
    PlayStart(startCutSceneLongPlayableAsset, "long");
}

void CutSceneManager::TriggerStartCutSceneSmall() {
    PlayStart(startCutSceneShortPlayableAsset, "short");
}

void CutSceneManager::TriggerFinishCutScene() {
    // Raised before the animation is tried, so listeners have prepared the scene by the time
    // FinishCutSceneEnd can run, which without the finish state is within this same call.
    OnFinishCutSceneStart.Invoke();
    // Attaches again, so the finish plays at the car's origin even if this object was moved or
    // detached since the target was set.
    RideWithTarget();
    if (animator && animator->HasState(kFinishState)) {
        animator->Play(kFinishState);
    } else {
        engine::Log::Error("CutSceneManager on {0}: no finish animation; the finish cut scene ends at once",
                           name());
        FinishCutSceneEnd();
    }
}

void CutSceneManager::StartCutSceneStart() {
    OnStartCutSceneStart.Invoke();
}

void CutSceneManager::StartCutSceneEnd() {
    OnStartCutSceneEnd.Invoke();
}

void CutSceneManager::FinishCutSceneEnd() {
    OnFinishCutSceneEnd.Invoke();
}

void CutSceneManager::TriggerStartCutSceneAnime(const std::string& id) {
    if (animator) animator->Play(id);
}

void CutSceneManager::ToggleLeft() {
    if (left) left->Toggle();
}

void CutSceneManager::ToggleRightt() {
    if (right) right->Toggle();
}

void CutSceneManager::SetFirstCameFollow() {
    engine::GameObject* target = targetGameObject.get();
    // The loop walks a copy of the child list, so it does not depend on the live one staying
    // unchanged. Without a target the cameras get an empty follow reference.
    for (engine::Transform* child : std::vector<engine::Transform*>(transform()->children())) {
        if (auto* cam = child->gameObject()->GetComponent<engine::VirtualCamera>()) {
            cam->lookAt.reset();
            cam->follow = engine::Ref<engine::Transform>(target ? target->transform() : nullptr);
        }
    }
}
