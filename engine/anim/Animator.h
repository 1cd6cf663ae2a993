// Plays the named states of its controller and fires their animation events. The engine advances
// every enabled animator once per frame, after Update and the routines, before LateUpdate.
//
//   auto* anim = go->AddComponent<engine::Animator>();
//   anim->controller = countdownController;        // state "CountDownAnim", event at its end
//   anim->Play("CountDownAnim");
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        // game time: stops at time scale 0
    UnscaledTime,  // real time
};

class Animator : public Behaviour {
public:
    std::shared_ptr<const AnimatorController> controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    // Starts `state` at `normalizedTime` (0..1 of its length); events before that point are skipped.
    // An unknown state (or no controller) is logged and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0);
    bool HasState(const std::string& state) const;
    // Drops the current state without firing anything further.
    void StopPlayback();

    // Empty when no state plays.
    const std::string& currentState() const { return stateName_; }
    float stateTime() const { return time_; }
    float normalizedTime() const;
    // A state runs and has not reached its end (a looping state always runs).
    bool isPlaying() const { return hasState_ && !finished_; }
    // How many times Play started a state (for tests and tools).
    int playCount() const { return playCount_; }

    // Raised with the state's name when a state that does not loop reaches its end.
    Event<const std::string&> OnStateEnded;

    // Moves the current state by `seconds` of its clock and fires the events passed. The engine
    // calls this every frame with the frame time of `updateMode`.
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Fire(const AnimationEvent& e);
    void Apply(const AnimationActivation& a);

    AnimatorState state_;
    std::string stateName_;
    bool hasState_ = false;
    bool finished_ = false;
    float time_ = 0;
    size_t nextEvent_ = 0;
    size_t nextActivation_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
