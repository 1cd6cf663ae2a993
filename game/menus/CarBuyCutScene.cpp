/*
 * Plays one animator state as the purchase cut scene and brackets it with a start and an end
 * event. The random entry picks a name for the named one, which checks list and controller, raises
 * the start and leaves a coroutine watching the animator. A serial number, raised with each
 * accepted scene, tells an older coroutine that it was replaced, so it leaves without raising the
 * end.
 */
#include "game/menus/CarBuyCutScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

CarBuyCutScene::CarBuyCutScene() {
    RegisterMethod("PlayRandomCarBuyCutScene", [this] { PlayRandomCarBuyCutScene(); });
}

void CarBuyCutScene::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void CarBuyCutScene::PlayRandomCarBuyCutScene() {
    if (animationNames.empty()) {
        engine::Log::Warning("No animations available in the list.");
        End();
        return;
    }
    const int i = engine::Random::Range(0, static_cast<int>(animationNames.size()));
    PlayBuyCarCutScene(animationNames[static_cast<size_t>(i)]);
}

void CarBuyCutScene::PlayBuyCarCutScene(const std::string& animationName) {
    if (std::find(animationNames.begin(), animationNames.end(), animationName) == animationNames.end()) {
        engine::Log::Warning("Animation '" + animationName + "' is not in the list.");
        End();
        return;
    }
    engine::Animator* anim = animator.get();
    const engine::AnimatorState* state =
        anim && anim->controller ? anim->controller->Find(animationName) : nullptr;
    if (!state) {
        engine::Log::Warning("The purchase cut scene \"{0}\" has no animator state; it is skipped",
                             animationName);
        End();
        return;
    }
    ++serial_;
    playing_ = true;
    OnCarBuyCutSceneStart.Invoke();
    anim->Play(animationName);
    // Playing time after both speeds, floored at 0.01 so that a stopped state does not divide by
    // zero: length 3 at state speed 1.5 and animator speed 1 gives 2 s.
    const float length = state->length / std::max(0.01f, state->speed * std::max(0.01f, anim->speed));
    StartCoroutine(WaitForEnd(animationName, length, state->loop));
}

// The name is taken by value, as the coroutine outlives the caller's reference.
engine::Routine CarBuyCutScene::WaitForEnd(std::string state, float length, bool loops) {
    const int serial = serial_;
    const float limit = loops ? length : length + kGraceSeconds;
    float waited = 0;
    // Game time, frame by frame: the state runs to its end (a looping state ends with its first
    // cycle); one that is replaced or never ends is cut short after the grace.
    bool ended = false;
    while (!ended && waited < limit) {
        co_await engine::NextFrame{};
        if (serial != serial_) co_return;
        waited += engine::Time::deltaTime();
        engine::Animator* anim = animator.get();
        if (!anim) break;
        // The name is compared too: until the animator has entered this state, its normalized time
        // belongs to another one.
        ended = anim->currentState() == state && (anim->normalizedTime() >= 1.0f || !anim->isPlaying());
    }
    if (serial != serial_) co_return;
    if (!ended && !loops)
        engine::Log::Warning("The purchase cut scene \"{0}\" did not end; it is cut short", state);
    End();
}

void CarBuyCutScene::End() {
    // Cleared before the event, so listeners already see playing() as false.
    playing_ = false;
    OnCarBuyCutSceneEnd.Invoke();
}
