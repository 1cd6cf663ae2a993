// A duel pick-up on the road. The player car reacts to the class-wide collected event; the pick-up
// body (trigger, pop-in and spin effects) is added with the duel collectables.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Collectable : public engine::Behaviour {
public:
    enum class Type { SPEEDUP = 0, SLOWDOWN = 1, REPAIR = 2 };

    // Raised when the player car touches a pick-up, with the pick-up's kind.
    static inline engine::Event<Type> OnCollectableCollected;

    Type type = Type::SPEEDUP;
};
