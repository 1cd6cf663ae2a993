// The scene-transition effect: covers the screen, loads a scene by build index, then uncovers it.
// It runs on real time, so it works while the time scale is 0, and it survives the load (an engine
// system). While the screen is being covered and the scene loads, pointer input is blocked and a
// further request is refused with a warning; during the uncovering a new request is taken and covers
// again from where the cover stands. The renderer draws a full-screen rectangle of coverColor() at
// coverAlpha().
//
//   engine::SceneTransition::LoadScene(2, transitionSettings);          // settings from scene data
//   engine::SceneTransition::LoadScene(1, {}, /*startDelay*/ 0.5f);
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

// The look of a transition (scene data).
struct TransitionSettings {
    float coverDuration = 0.5f;   // real seconds from clear to covered
    float revealDuration = 0.5f;  // real seconds from covered to clear, after the load
    Color color = Color::black();
};

class SceneTransition : public System {
public:
    enum class Phase { Idle, Waiting, Covering, Loading, Revealing };

    static SceneTransition& Get() { return Engine::Current().GetSystem<SceneTransition>(); }

    // Starts a transition to `buildIndex` after `startDelay` real seconds. Refused (false, logged)
    // when the index is not a registered scene or a transition is covering or loading.
    static bool LoadScene(int buildIndex, const TransitionSettings& settings = {}, float startDelay = 0);

    bool Begin(int buildIndex, const TransitionSettings& settings, float startDelay);
    Phase phase() const { return phase_; }
    bool running() const { return phase_ != Phase::Idle; }
    // True from the request until the new scene is loaded.
    bool busy() const {
        return phase_ == Phase::Waiting || phase_ == Phase::Covering || phase_ == Phase::Loading;
    }
    float coverAlpha() const { return alpha_; }
    Color coverColor() const { return settings_.color; }
    int targetScene() const { return target_; }
    // Accepted requests since the engine started, and the last one's build index (-1: none).
    int requestCount() const { return requestCount_; }
    int lastRequestedScene() const { return lastRequested_; }

    void OnTweens() override;
    void OnSceneUnloaded() override;

private:
    void SetBlocking(bool block);

    Phase phase_ = Phase::Idle;
    TransitionSettings settings_;
    int target_ = -1;
    float wait_ = 0;
    float alpha_ = 0;
    bool sceneChanged_ = false;
    int loadingFrames_ = 0;
    int requestCount_ = 0;
    int lastRequested_ = -1;
    bool blocking_ = false;
};

}  // namespace engine
