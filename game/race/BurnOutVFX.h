// Tyre smoke while the duel's start pedal is held.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

class BurnOutVFX : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particleSystem1, particleSystem2;
    void Update() override;
};
