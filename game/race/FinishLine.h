// The plain finish line of a career level: the player car crossing it ends the race at once.
#pragma once

#include "engine/core/Component.h"
#include "game/race/Roster.h"

namespace engine {
class Collider;
}

class FinishLine : public engine::Behaviour, public Roster<FinishLine> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
