// Plays the duel intro timeline and lets the race root wait for its end.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"

namespace engine {
class Director;
}

class PVPModeCutSceneManager : public engine::Behaviour {
public:
    engine::Ref<engine::Director> playableDirector;
    // A timeline that never reports its end gives up after this long (real time), so the duel still
    // starts.
    double maxWaitMs = 20000;

    // Plays the intro; completes when the director reports it stopped (at once without a director).
    engine::Task<> StartCutScene();
};
