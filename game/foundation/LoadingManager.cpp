/*
 * Plays a timed progress show of four moves and two random pauses, then announces completion and
 * starts the scene change.
 */
#include "game/foundation/LoadingManager.h"

#include <memory>

#include "engine/core/Random.h"

void LoadingManager::Start() {
    StartLoading();
}

void LoadingManager::StartLoading() {
    // Shared with the tween callbacks, which run after this function has returned; each move
    // continues from the value the last one left.
    auto progress = std::make_shared<float>(0.0f);
    float p1 = engine::Random::Range(0.3f, 0.8f);
    float p2 = engine::Random::Range(0.3f, 0.8f);
    // A loading time shorter than the two pauses leaves no time for the moves (never negative).
    float t = std::max(0.0f, LOADING_TIME - (p1 + p2));

    auto step = [progress](float to, float duration, engine::Ease ease) {
        return engine::Tweens::To([progress] { return *progress; },
                                  [progress](float v) {
                                      *progress = v;
                                      OnLoadingProgress.Invoke(v);
                                  },
                                  to, duration)
            .SetEase(ease);
    };

    sequence_ = engine::Tweens::NewSequence();
    // The shares add up to t: a LOADING_TIME of 3 with pauses of 0.5 each leaves t = 2, so the
    // moves take 0.4, 0.6, 0.6 and 0.4 s.
    sequence_.Append(step(0.3f, 0.2f * t, engine::Ease::OutQuad))
        .Append(step(0.6f, 0.3f * t, engine::Ease::Linear))
        .AppendInterval(p1)
        .Append(step(0.9f, 0.3f * t, engine::Ease::InOutQuad))
        .AppendInterval(p2)
        .Append(step(1.0f, 0.2f * t, engine::Ease::InQuad));
    sequence_.LinkTo(this).OnComplete([this] {
        // Listeners get a full 1 before the completion event.
        OnLoadingProgress.Invoke(1.0f);
        OnLoadingComplete.Invoke();
        engine::SceneTransition::LoadScene(SCENE_TO_LOAD, transitionSettings, 0);
    });
}
