/*
 * Fades an image's colour to one end and back when the static checkpoint event fires. The first
 * fade's completion callback starts the second, and both sit in one handle so the handler can stop
 * whichever is running. The event is static and can outlive this component, so the subscription
 * made in Awake has to be removed in OnDestroy.
 */
#include "game/race/VignetteUI.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/race/CheckPoint.h"

void VignetteUI::Awake() {
    CheckPoint::OnCheckPointPassed.Add(this, &VignetteUI::CheckPoint_OnCheckPointPassed);
}

void VignetteUI::OnDestroy() {
    CheckPoint::OnCheckPointPassed.Remove(this, &VignetteUI::CheckPoint_OnCheckPointPassed);
}

void VignetteUI::CheckPoint_OnCheckPointPassed() {
    if (transitionCoroutine.running()) StopCoroutine(transitionCoroutine);
    // The way back is kept in the same handle, so that a checkpoint during it restarts from black.
    transitionCoroutine = StartCoroutine(TransitionColor(blackColor, whiteColor, [this] {
        transitionCoroutine = StartCoroutine(TransitionColor(whiteColor, blackColor, nullptr));
    }));
}

engine::Routine VignetteUI::TransitionColor(engine::Color startColor, engine::Color targetColor,
                                            std::function<void()> onComplete) {
    float elapsed = 0;
    while (elapsed < transitionDuration) {
        elapsed += engine::Time::deltaTime();
        if (vignetteImage)
            vignetteImage->color = engine::Color::Lerp(startColor, targetColor,
                                                       engine::Mathf::Clamp01(elapsed / transitionDuration));
        co_await engine::NextFrame{};
    }
    // Also covers a duration of 0, where the loop and its division are skipped.
    if (vignetteImage) vignetteImage->color = targetColor;
    if (onComplete) onComplete();
}
