// Process state that belongs to the running engine: made on first use, gone with the engine, so a
// restart (a new engine) starts from the initial values again.
#pragma once

#include "engine/core/Engine.h"

template <class State>
State& EngineScoped() {
    struct Holder : engine::System {
        State value{};
    };
    if (auto* e = engine::Engine::TryCurrent()) return e->GetSystem<Holder>().value;
    static State outsideEngine{};
    return outsideEngine;
}
