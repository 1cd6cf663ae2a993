// Advances every animator and director once per frame, in the tween phase (after Update, the
// routines and the delayed calls, before LateUpdate): directors first, then animators, each in the
// order they were created.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;
class Director;

class AnimationSystem : public System {
public:
    void Add(Animator& a);
    void Add(Director& d);

    void OnTweens() override;
    int order() const override { return -10; }

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Director>> directors_;
    std::vector<Ref<Animator>> animatorRoom_;  // for OnTweens' copies
    std::vector<Ref<Director>> directorRoom_;
};

}  // namespace engine
