// The menu's opening cut scene: a timeline whose signals at its start and at its close raise the
// start and finish events (the guided car purchase waits for the finish). Without a timeline to
// play, both are raised at once, so nothing waits for a cut scene that never comes.
#pragma once

#include "engine/anim/Director.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/ActionList.h"

class MainMenuCutSceneManager : public engine::Behaviour {
public:
    engine::Event<> OnOpeningCutSceneStartAction;
    static inline engine::Event<> OnOpeningCutSceneFinishAction;
    engine::ActionList<> OnOpeningCutSceneStartEvent;
    engine::ActionList<> OnOpeningCutSceneFinishEvent;  // invoked with the finish as well
    engine::Ref<engine::Director> playableDirector;     // taken from this object when unset

    MainMenuCutSceneManager();
    void Awake() override;

    void PlayOpeningCutScene();
    // The timeline's signals.
    void OnOpeningCutSceneStart();
    void OnOpeningCutSceneClosed();
};
