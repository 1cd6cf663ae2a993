// While active, makes a copy of its template every second (game time) near itself, each removed
// after 10 s.
#pragma once

#include "engine/core/Component.h"

namespace engine {
struct Prefab;
}

class PrefabSpawner : public engine::Behaviour {
public:
    static constexpr float kPeriod = 1.0f;
    static constexpr float kLifetime = 10.0f;

    const engine::Prefab* prefab = nullptr;  // scene data

    void OnEnable() override;

private:
    engine::Routine Spawn();
};
