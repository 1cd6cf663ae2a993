/*
 * Copies its public fields into the material for each image, so a changed value shows in the next
 * one.
 */
#include "game/race/RadialBlur.h"

void RadialBlur::OnEnable() {
    // Applied on enabling only; a later change of depth waits for the next enable.
    if (auto* cam = GetComponent<engine::Camera>()) cam->depthTextureMode = depth;
}

void RadialBlur::OnRenderImage(engine::ImageEffectPass& pass) {
    blurMaterial.SetFloat(grayProperty, grayAmount);
    blurMaterial.SetFloat(blurProperty, blurAmount);
    blurMaterial.SetFloat(samplesProperty, static_cast<float>(sampleAmount));
    pass.Blit(blurMaterial);
}
