// One guided moment of a tutorial step: it runs its pre-actions, waits its start delay (real time,
// so it elapses while the tutorial has time stopped), shows its object and runs its post-actions.
// Something then completes it (a listed button, other code or scene data): the step moves on to the
// next sub-step, the completion actions run and the object hides. A sub-step completes once.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/ActionList.h"

class TutorialSubStep : public engine::Behaviour {
public:
    // Raised when the sub-step completes; its step listens while the sub-step is current.
    engine::Event<> OnTutorialSubStepComplete;

    // ---- scene data ----------------------------------------------------------------------------
    float startDelay = 0;          // seconds of real time before the sub-step shows
    bool isManualSubStep = false;  // scene data shows and completes it; starting it runs nothing
    engine::ActionList<> preActionsToPerform;
    engine::ActionList<> postActionsToPerform;
    engine::ActionList<> onCompleteActions;

    // Runs the pre-actions, waits the start delay, shows the object and runs the post-actions. The
    // wait ends with the sub-step if it is destroyed meanwhile.
    engine::Task<> StartTutorialSubStepAsync();
    // The post-actions only.
    void StartInstant();
    // Completes the sub-step once it has been started; calls before that and later ones do nothing.
    void MarkComplete();

    bool started() const { return started_; }
    bool completed() const { return completed_; }

    // The start delay in whole milliseconds, rounded to the nearest (halves to even).
    static int DelayMilliseconds(float seconds);

protected:
    TutorialSubStep();

private:
    bool started_ = false;
    bool completed_ = false;
};
