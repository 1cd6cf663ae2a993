/*
 * Drives one transition as a state machine: Begin checks the request and fills the state, then
 * OnTweens moves phase_ and alpha_ on by unscaled frame time. When the cover is full it asks
 * SceneManager for the load and waits in Loading until OnSceneUnloaded has set sceneChanged_. The
 * input block goes up in Begin and comes down on entering Revealing.
 */
#include "engine/sdk/SceneTransition.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool SceneTransition::LoadScene(int buildIndex, const TransitionSettings& settings, float startDelay) {
    return Get().Begin(buildIndex, settings, startDelay);
}

bool SceneTransition::Begin(int buildIndex, const TransitionSettings& settings, float startDelay) {
    if (busy()) {
        Log::Warning("Scene transition to {0} ignored: a transition to {1} is already running", buildIndex,
                     target_);
        return false;
    }
    if (!SceneManager::HasScene(buildIndex)) {
        Log::Error("Scene transition refused: no scene with build index {0}", buildIndex);
        return false;
    }
    settings_ = settings;
    target_ = buildIndex;
    wait_ = std::max(0.0f, startDelay);
    // alpha_ is left as it stands: a request taken while revealing at 0.4 with a coverDuration of
    // 0.5 is fully covered after 0.3 seconds.
    phase_ = wait_ > 0 ? Phase::Waiting : Phase::Covering;
    sceneChanged_ = false;
    loadingFrames_ = 0;
    ++requestCount_;
    lastRequested_ = buildIndex;
    SetBlocking(true);
    return true;
}

void SceneTransition::SetBlocking(bool block) {
    // blocking_ keeps adds and removes paired, and it changes only when the event system was
    // really told.
    if (block == blocking_) return;
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    auto& events = e->GetSystem<EventSystem>();
    if (block) {
        events.AddInputBlock(this);
    } else {
        events.RemoveInputBlock(this);
    }
    blocking_ = block;
}

void SceneTransition::OnSceneUnloaded() {
    sceneChanged_ = true;
}

void SceneTransition::OnTweens() {
    float dt = Time::unscaledDeltaTime();
    switch (phase_) {
        case Phase::Idle:
            return;
        case Phase::Waiting:
            wait_ -= dt;
            if (wait_ > 0) return;
            // The overshoot goes into the cover: 0.010 left and a 0.016 frame give 0.006 seconds
            // of covering.
            dt = -wait_;
            phase_ = Phase::Covering;
            [[fallthrough]];
        case Phase::Covering:
            alpha_ =
                settings_.coverDuration > 0 ? std::min(1.0f, alpha_ + dt / settings_.coverDuration) : 1.0f;
            if (alpha_ < 1) return;
            phase_ = Phase::Loading;
            // Cleared again because an unrelated scene unload during Waiting or Covering would
            // have set it.
            sceneChanged_ = false;
            loadingFrames_ = 0;
            SceneManager::LoadScene(target_);  // at the end of this frame
            return;
        case Phase::Loading:
            if (!sceneChanged_) {
                // The load of this frame's end was lost (another load won, or it failed): uncover anyway.
                if (++loadingFrames_ < 2) return;
                Log::Warning("Scene transition: the load of scene {0} did not happen; uncovering", target_);
            }
            phase_ = Phase::Revealing;
            SetBlocking(false);
            [[fallthrough]];  // uncovering starts with the first frame of the new scene
        case Phase::Revealing:
            alpha_ =
                settings_.revealDuration > 0 ? std::max(0.0f, alpha_ - dt / settings_.revealDuration) : 0.0f;
            if (alpha_ > 0) return;
            phase_ = Phase::Idle;
            return;
    }
}

}  // namespace engine
