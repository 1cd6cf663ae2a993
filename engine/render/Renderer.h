// The base of everything that draws in the world: a material list, shadow casting and the baked
// lightmap slot. Headless it is data only; the window build draws it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
public:
    std::vector<Material> materials{Material::Colored("Default", Color::white())};
    bool castShadows = true;
    bool receiveShadows = true;
    // Baked lighting slot: -1 for none; scale (x, y) and offset (z, w) into the lightmap.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    // Lower draws first among transparent things (UI-like world sprites).
    int sortingOrder = 0;

    // The first material (made when the list is empty).
    Material& material() {
        if (materials.empty()) materials.push_back(Material::Colored("Default", Color::white()));
        return materials.front();
    }
    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    // Particle and trail renderers are left out of "the renderers of an object" by measuring code.
    virtual bool isParticleOrTrail() const { return false; }
};

}  // namespace engine
