/*
 * StartCountDown plays the sound and the animation and raises the start event;
 * OnAnimationComplete, called when the animation ends, raises the completion event. Listeners must
 * be attached before StartCountDown, since both events can fire inside that one call.
 */
#include "game/race/CountDownUI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/foundation/UserData.h"

// Registered under these names so that scene data and animation events can call them by string;
// renaming one breaks those callers.
CountDownUI::CountDownUI() {
    RegisterMethod("StartCountDown", [this] { StartCountDown(); });
    RegisterMethod("OnAnimationComplete", [this] { OnAnimationComplete(); });
}

void CountDownUI::Awake() {
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void CountDownUI::StartCountDown() {
    engine::AudioManager::Play(kSound, 1, 1);
    const bool animated = animator && animator->HasState(kState);
    if (animated) animator->Play(kState);
    // Raised before the fallback below, so listeners get start before completion even without an
    // animation.
    OnCountDownStart.Invoke();
    engine::Log::Info("Animation Start");
    if (!animated) {
        // Without its animation the countdown would never end and the race never start.
        engine::Log::Error("CountDownUI on {0} has no {1} animation; the race starts at once", name(),
                           kState);
        OnAnimationComplete();
    }
}

void CountDownUI::OnAnimationComplete() {
    OnCountDownComplete.Invoke();
    engine::Log::Info("Animation complete!");
}
