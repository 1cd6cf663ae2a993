// Nitro flames, tyre flames and trails of the car while it boosts.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class ParticleSystem;
class VehicleController;
}  // namespace engine

class BoostEffects : public engine::Behaviour {
public:
    engine::Ref<engine::VehicleController> controller;
    std::vector<engine::Ref<engine::ParticleSystem>> nosflame, tireflame;
    std::vector<engine::Ref<engine::GameObject>> trails;

    void Update() override;
};
