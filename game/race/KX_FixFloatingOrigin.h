// The floating origin: whenever the player car has driven zLimit metres along +z, the car, the road,
// the traffic, the race camera, the level's checkpoints and finish lines, and in a duel the
// opponent, the duel finish line (with the points under it) and the pick-ups are moved back by
// zLimit together, so that coordinates stay small and everything keeps its relative position.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class KX_FixFloatingOrigin : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> targets;  // built anew at every shift
    float zLimit = 1000;                                   // metres

    // Moves every target back by zLimit along z in one step.
    void ResetBack();

    void Update() override;

    // The chase camera's object, which rides along with the car. The chase camera installs this
    // hook; until it does, only the main camera's object goes along.
    static inline std::function<engine::GameObject*()> findCarCamera;

private:
    void CollectTargets();
};
