// The countdown before a race: a sound and the "CountDownAnim" animation, whose end event starts the
// race. The race scene root takes control away on the start and starts the race on the completion.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

class CountDownUI : public engine::Behaviour {
public:
    static constexpr const char* kSound = "Level Start count down-9f52a411-e9d8-43ea-9d8f-1c573a18a1ac";
    static constexpr const char* kState = "CountDownAnim";

    engine::Event<> OnCountDownStart;
    engine::Event<> OnCountDownComplete;
    engine::Ref<engine::Animator> animator;  // the animator on this object, taken at creation

    CountDownUI();

    void StartCountDown();
    // The animation event at the end of "CountDownAnim".
    void OnAnimationComplete();

    void Awake() override;
};
