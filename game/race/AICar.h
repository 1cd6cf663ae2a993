// Marks an opponent car of the duel; outside a duel the car hides itself when it first runs.
#pragma once

#include "engine/core/Component.h"
#include "game/race/Roster.h"

class AICar : public engine::Behaviour, public Roster<AICar> {
public:
    void Start() override;
};
