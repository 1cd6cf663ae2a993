// A tutorial step (one tutorial race, or the guided first purchase): its start actions, then its
// sub-steps one after another, each started when the one before completes.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/ActionList.h"

class TutorialSubStep;

class TutorialStep : public engine::Behaviour {
public:
    // Raised after the last sub-step completes (at once for a step without sub-steps).
    engine::Event<> OnTutorialStepComplete;

    // ---- scene data ----------------------------------------------------------------------------
    std::string tutorialStepName;
    engine::ActionList<> actions;
    std::vector<engine::Ref<TutorialSubStep>> tutorialSubSteps;
    int currentTutorial = 0;  // the sub-step to start with; only grows

    TutorialStep();

    engine::Task<> StartTutorialStep();

    bool running() const { return running_; }
    bool complete() const { return complete_; }
    // The sub-step the step waits on, or null.
    TutorialSubStep* current() const;

    void OnDestroy() override;

private:
    engine::Task<> StartCurrent();
    void SubStepCompleted();
    void Finish();

    bool running_ = false;
    bool complete_ = false;
    engine::Ref<TutorialSubStep> listening_;
    engine::EventToken token_{};
};
