// An effect on the picture of the camera on the same object (a radial blur, say). For every
// picture the camera draws, the renderer calls OnRenderImage; the effect sets its material's
// values and asks for a pass through it with `pass.Blit(material)`. The window build knows these
// materials by their values: "_EffectAmount" blurs outward from the centre with "_Samples" taps,
// "_EffectGrayAmount" takes out colour; anything else is copied through unchanged.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

struct ImageEffectPass {
    std::vector<Material> blits;
    void Blit(const Material& material) { blits.push_back(material); }
};

class ImageEffect : public Behaviour {
public:
    virtual void OnRenderImage(ImageEffectPass& pass) = 0;
};

}  // namespace engine
