#include "game/race/TutorialSubStep.h"

#include <cmath>

#include "engine/core/GameObject.h"

TutorialSubStep::TutorialSubStep() {
    RegisterMethod("StartInstant", [this] { StartInstant(); });
    RegisterMethod("MarkComplete", [this] { MarkComplete(); });
}

int TutorialSubStep::DelayMilliseconds(float seconds) {
    // nearbyint follows the rounding mode, whose default is to the nearest with halves to even.
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!(ms > 0)) return 0;
    return static_cast<int>(std::nearbyint(ms));
}

engine::Task<> TutorialSubStep::StartTutorialSubStepAsync() {
    co_await engine::BindTo(this);
    started_ = true;
    if (isManualSubStep) co_return;
    preActionsToPerform.Invoke();
    // No wait at all for a delay of 0: the sub-step shows within the call that started it.
    if (const int ms = DelayMilliseconds(startDelay); ms > 0) co_await engine::Delay(ms);
    gameObject()->SetActive(true);
    postActionsToPerform.Invoke();
}

void TutorialSubStep::StartInstant() {
    postActionsToPerform.Invoke();
}

void TutorialSubStep::MarkComplete() {
    // Not yet reached (a results button wired to every tutorial race's end, say): nothing to do.
    if (completed_ || !started_) return;
    completed_ = true;
    // The step moves on first, so the next sub-step may already show before this one hides.
    OnTutorialSubStepComplete.Invoke();
    onCompleteActions.Invoke();
    gameObject()->SetActive(false);
}
