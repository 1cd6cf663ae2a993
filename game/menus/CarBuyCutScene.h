// The purchase cut scene: one of several animator states on the purchase rig, picked at random,
// played after a car is bought. Raises its start when a state begins and its end when it is over.
//
// A cut scene that cannot play (no animator, an empty list, a name the list or the animator lacks)
// raises its end at once, without a start, so whatever waits for the end (the menu coming back, the
// bought car becoming the car to race, the guided purchase) still happens. A state that never
// reaches its end ends the cut scene after its length and a grace of two seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class CarBuyCutScene : public engine::Behaviour {
public:
    static constexpr float kGraceSeconds = 2.0f;

    engine::Event<> OnCarBuyCutSceneStart;
    engine::Event<> OnCarBuyCutSceneEnd;
    engine::Ref<engine::Animator> animator;  // taken from this object when unset
    std::vector<std::string> animationNames;

    CarBuyCutScene();
    void Awake() override;

    void PlayRandomCarBuyCutScene();
    void PlayBuyCarCutScene(const std::string& animationName);
    bool playing() const { return playing_; }

private:
    engine::Routine WaitForEnd(std::string state, float length, bool loops);
    void End();

    bool playing_ = false;
    int serial_ = 0;  // a new cut scene makes the wait of the one before stale
};
