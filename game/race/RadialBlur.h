// The radial blur on the race camera's picture: for every picture drawn it hands its material, with
// the blur strength, the sample count and the desaturation set, to the renderer.
#pragma once

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

class RadialBlur : public engine::ImageEffect {
public:
    engine::Material blurMaterial;
    float blurAmount = 0.1f;  // the chase camera overwrites it every frame
    float grayAmount = 0.1f;
    int sampleAmount = 4;
    std::string samplesProperty = "_Samples";
    std::string blurProperty = "_EffectAmount";
    std::string grayProperty = "_EffectGrayAmount";
    engine::DepthTextureMode depth = engine::DepthTextureMode::Depth;

    void OnEnable() override;
    void OnRenderImage(engine::ImageEffectPass& pass) override;
};
