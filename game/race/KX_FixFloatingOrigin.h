// The floating origin: whenever the player car has driven zLimit metres along +z, the car, the road,
// the traffic, the race camera, the level's checkpoints and finish lines, and in a duel the
// opponent, the duel finish line (with the points under it) and the pick-ups are moved back by
// zLimit together, so that coordinates stay small and everything keeps its relative position.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class KX_FixFloatingOrigin : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> targets;  // built anew at every shift
    float zLimit = 1000;                                   // metres

    // Moves every target back by zLimit along z in one step.
    void ResetBack();

    void Update() override;

private:
    void CollectTargets();

    engine::Ref<engine::Camera> camera_;  // the main camera, as last found
};
