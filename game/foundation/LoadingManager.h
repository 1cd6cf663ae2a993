// The loading screen's progress: a scripted fill of exactly LOADING_TIME seconds of game time with
// two short random pauses, raising OnLoadingProgress at every change, then the transition to
// SCENE_TO_LOAD. Nothing is actually loaded while the bar fills.
#pragma once

#include "engine/core/Engine.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/tween/Tween.h"

class LoadingManager : public engine::Behaviour {
public:
    engine::TransitionSettings transitionSettings;
    float LOADING_TIME = 5;
    int SCENE_TO_LOAD = 1;

    static inline engine::Event<float> OnLoadingProgress;  // 0..1
    static inline engine::Event<> OnLoadingComplete;

    void Start() override;
    void StartLoading();

private:
    engine::Sequence sequence_;
};
