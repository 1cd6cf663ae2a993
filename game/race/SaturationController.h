// The colour of the race follows the car's health on every hit: the saturation of the post-processing
// volume on this object tweens to grey at health 0 and vivid at 100 (game time). The value is the
// health the hit event carries, the health before that hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class PostProcessVolume;
}

class SaturationController : public engine::Behaviour {
public:
    float minSaturation = -100;
    float maxSaturation = 100;
    float transitionDuration = 1;
    engine::Ref<engine::PostProcessVolume> postProcessVolume;  // this object's, at creation

    static float NormalizeValue(float value);
    // The saturation a health value gives.
    float SaturationFor(float health) const;
    void UpdateSaturation(float value);

    void Awake() override;
    void OnDestroy() override;

private:
    void KX_PlayerHandler_OnCarHit(int health);
    engine::Tween tween_;
};
