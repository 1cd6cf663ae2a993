// A breathing scale: a triangle wave between the rest scale and (1 + relativeScale) times it,
// on real time since the game started.
#pragma once

#include "engine/core/Engine.h"

class PingPongScale : public engine::Behaviour {
public:
    float relativeScale = 0.5f;
    float duration = 2;  // half a cycle, seconds
    float timeOffset = 0;
    engine::Vector3 originalScale;
    engine::Vector3 maxScale;

    void Start() override;
    void Update() override;
};
