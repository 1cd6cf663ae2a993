// A marker that removes its object five seconds (game time) after it first runs.
#pragma once

#include "engine/core/Component.h"

class CarTarget : public engine::Behaviour {
public:
    static constexpr float kLifetime = 5.0f;
    void Start() override;
};
