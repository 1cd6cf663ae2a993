// Restarts the tween animation on its object from the beginning each time it is enabled.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/TweenAnimation.h"

class TweenAnimRestart : public engine::Behaviour {
public:
    engine::Ref<engine::TweenAnimation> animation;

    void Awake() override;
    void OnEnable() override;
};
