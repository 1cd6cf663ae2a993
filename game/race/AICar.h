// Marks an opponent car of the duel; outside a duel the car hides itself when it first runs.
#pragma once

#include "engine/core/Component.h"

class AICar : public engine::Behaviour {
public:
    void Start() override;
};
