// A reflection probe: where reflections of the surroundings come from. Data only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {

class ReflectionProbe : public Behaviour {
public:
    Vector3 size{10, 10, 10};
    float intensity = 1.0f;
    // A cube map the game renders itself and hands to the probe.
    std::shared_ptr<Cubemap> customBakedTexture;
};

}  // namespace engine
