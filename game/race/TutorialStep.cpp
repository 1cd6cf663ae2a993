/*
 * Walks through tutorialSubSteps by completion events rather than in one loop. StartCurrent
 * subscribes to a sub-step and starts it; its completion reaches SubStepCompleted, which
 * unsubscribes, advances currentTutorial and calls StartCurrent again. When no sub-step is left,
 * Finish raises the end event.
 */
#include "game/race/TutorialStep.h"

#include "engine/core/Log.h"
#include "game/race/TutorialSubStep.h"

TutorialStep::TutorialStep() {
    RegisterMethod("StartTutorialStep", [this] { StartTutorialStep().Forget(); });
}

TutorialSubStep* TutorialStep::current() const {
    if (!running_ || currentTutorial < 0 || currentTutorial >= static_cast<int>(tutorialSubSteps.size()))
        return nullptr;
    return tutorialSubSteps[currentTutorial].get();
}

engine::Task<> TutorialStep::StartTutorialStep() {
    co_await engine::BindTo(this);
    if (running_ || complete_) co_return;  // a step runs once
    running_ = true;
    engine::Log::Info("{0} Started", tutorialStepName);
    actions.Invoke();
    co_await StartCurrent();
}

engine::Task<> TutorialStep::StartCurrent() {
    co_await engine::BindTo(this);
    // Sub-steps past the end, or missing ones, end the step rather than leave it waiting forever.
    while (currentTutorial >= 0 && currentTutorial < static_cast<int>(tutorialSubSteps.size()) &&
           !tutorialSubSteps[currentTutorial]) {
        engine::Log::Error("{0}: sub-step {1} is not assigned; skipped", tutorialStepName, currentTutorial);
        ++currentTutorial;
    }
    TutorialSubStep* sub = current();
    if (!sub) {
        // An index equal to the size is the normal end: with three sub-steps, 3 finishes quietly
        // and 4 is logged.
        if (currentTutorial < 0 || currentTutorial > static_cast<int>(tutorialSubSteps.size()))
            engine::Log::Error("{0}: sub-step index {1} is out of range; the step ends", tutorialStepName,
                               currentTutorial);
        Finish();
        co_return;
    }
    listening_ = sub;
    // Subscribed before the start, because a sub-step may complete during its own start actions; a
    // later subscription would miss that and leave the step waiting.
    token_ = sub->OnTutorialSubStepComplete.Add(this, [this] { SubStepCompleted(); });
    co_await sub->StartTutorialSubStepAsync();
}

void TutorialStep::SubStepCompleted() {
    if (listening_) listening_->OnTutorialSubStepComplete.Remove(token_);
    listening_ = {};
    ++currentTutorial;
    StartCurrent().Forget();
}

void TutorialStep::Finish() {
    if (complete_) return;
    // Both flags change before the event, so a listener sees the step as complete and cannot start
    // it again.
    running_ = false;
    complete_ = true;
    OnTutorialStepComplete.Invoke();
}

void TutorialStep::OnDestroy() {
    if (listening_) listening_->OnTutorialSubStepComplete.Remove(token_);
    listening_ = {};
}
