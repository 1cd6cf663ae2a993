// A post-processing volume: a colour look (saturation, contrast, exposure, colour filter,
// vignette) laid over the picture with a weight. Global volumes blend in order of priority, lower
// first, each by its weight; the window build applies the result to the main camera's picture.
#pragma once

#include "engine/core/Component.h"

namespace engine {

struct PostProcessProfile {
    float saturation = 0;    // -100 (grey) .. 100 (twice as vivid)
    float contrast = 0;      // -100 .. 100
    float postExposure = 0;  // stops
    Color colorFilter = Color::white();
    float vignette = 0;  // 0 .. 1
};

// The blended look that is drawn.
struct PostProcessSettings {
    float saturation = 0;
    float contrast = 0;
    float postExposure = 0;
    Color colorFilter = Color::white();
    float vignette = 0;

    // Colour multipliers the picture shader takes: saturation 1 keeps colours as they are.
    float saturationFactor() const { return 1.0f + Mathf::Clamp(saturation, -100.0f, 100.0f) / 100.0f; }
    float contrastFactor() const { return 1.0f + Mathf::Clamp(contrast, -100.0f, 100.0f) / 100.0f; }
};

class PostProcessVolume : public Behaviour {
public:
    bool isGlobal = true;
    float weight = 1.0f;  // 0..1
    float priority = 0;
    PostProcessProfile profile;

    // Blends every enabled global volume of the engine (active objects only) over the neutral look.
    static PostProcessSettings Evaluate();
};

}  // namespace engine
