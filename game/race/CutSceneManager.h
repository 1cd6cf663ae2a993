// Plays the race's start cut scene (a long or a short timeline) and its finish cut scene (an
// animation), rides along with the player car, and turns the cut scenes' timeline signals and
// animation events into its four events.
#pragma once

#include <memory>

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class CameraBrain;
class Director;
class GameObject;
class MobileButton;
}  // namespace engine

class CutSceneManager : public engine::Behaviour {
public:
    static constexpr const char* kFinishState = "StartCutScene 0";

    engine::Event<> OnStartCutSceneEnd;
    engine::Event<> OnStartCutSceneStart;
    engine::Event<> OnFinishCutSceneEnd;
    engine::Event<> OnFinishCutSceneStart;

    // ---- scene data ----------------------------------------------------------------------------
    std::shared_ptr<const engine::TimelineAsset> startCutSceneLongPlayableAsset;
    std::shared_ptr<const engine::TimelineAsset> startCutSceneShortPlayableAsset;
    engine::Ref<engine::MobileButton> left, right;  // the car's steering inputs
    engine::Ref<engine::Director> playableDirector;
    engine::Ref<engine::CameraBrain> brain;  // held, not used

    // ---- run time ------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> targetGameObject;  // the player car
    engine::Ref<engine::Animator> animator;            // this object's, taken at creation

    CutSceneManager();

    // Keeps the car and rides along with it (as its child, at its origin).
    void SetTargetGameObject(engine::GameObject* target);
    void TriggerStartCutSceneLong();
    void TriggerStartCutSceneSmall();
    void TriggerFinishCutScene();

    // ---- timeline signals and animation events -------------------------------------------------
    void StartCutSceneStart();
    void StartCutSceneEnd();
    void FinishCutSceneEnd();
    void TriggerStartCutSceneAnime(const std::string& id);
    void ToggleLeft();
    void ToggleRightt();
    // Every direct child's virtual camera follows the car and looks at nothing in particular.
    void SetFirstCameFollow();

    void Awake() override;

private:
    void RideWithTarget();
    void PlayStart(const std::shared_ptr<const engine::TimelineAsset>& asset, const char* which);
};
