// The duel finish line: the first car to reach it wins. The opponent's arrival counts a loss and
// freezes the opponent a second later; the player's arrival then shows the loss, or, when the player
// is first, counts a win and pays twice the stake the duel was entered with.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/sdk/SceneTransition.h"
#include "game/race/Roster.h"

namespace engine {
class Collider;
}

class PVPFinishLine : public engine::Behaviour, public Roster<PVPFinishLine> {
public:
    static constexpr double kFreezeDelayMs = 1000;

    static inline engine::Event<> OnPlayerWon;
    static inline engine::Event<> OnPlayerLose;

    bool aiHasWon = false;
    engine::TransitionSettings transitionSettings;  // present, not used by the line itself

    // The entry fee this duel was paid with, taken from the hand-over when the line first runs and
    // cleared there, so that a reload of the race without a new payment races for nothing.
    int stake() const { return stake_; }
    // The player has reached the line (after a win or a loss).
    bool decided() const { return playerArrived_; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Task<> FreezeOpponent(engine::Ref<engine::GameObject> car);

    int stake_ = 0;
    bool playerArrived_ = false;
};
