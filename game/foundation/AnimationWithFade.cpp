/*
 * Replaces the joint appearance of the content with a coroutine that activates the entries in turn
 * and fades each one in through a tracked tween.
 */
#include "game/foundation/AnimationWithFade.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

void AnimationWithFade::EnableGameObjects() {
    fadeRoutine_ = StartCoroutine(FadeInGameObjectsWithDelay());
}

void AnimationWithFade::StopAnimations() {
    AnimationBase::StopAnimations();
    // Killing the tweens alone would let the coroutine go on and activate the remaining entries of
    // a popup that is closing.
    if (fadeRoutine_) StopCoroutine(fadeRoutine_);
    fadeRoutine_ = {};
}

engine::Routine AnimationWithFade::FadeInGameObjectsWithDelay() {
    for (size_t i = 0; i < gameObjectArray.size(); ++i) {
        engine::GameObject* entry = gameObjectArray[i].get();
        if (!entry) {
            WarnEmptyEntry(i);
            continue;
        }
        auto* group = entry->GetComponent<engine::CanvasGroup>();
        if (!group) {
            group = entry->AddComponent<engine::CanvasGroup>();
            group->alpha = 0;
        }
        entry->SetActive(true);
        Track(engine::TweenFade(group, 1.0f, fadeDuration)
                  .SetEase(animationEase)
                  .SetUpdate(engine::TweenClock::Real)
                  .LinkTo(this));
        // With the default values the next entry starts after 0.3 seconds, while the previous 0.5
        // second fade still runs. Empty entries cost no wait.
        co_await engine::WaitForSecondsRealtime{gameObjectFadeDelay};
    }
}
