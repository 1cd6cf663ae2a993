// A car hit: a cracked-glass overlay that fades out, the glass sound, a shake of the HUD and a
// short slow-down of time (0.5 for 0.1 real seconds).
//
// The slow-down gives back the time scale that was in force before it, and only when its own 0.5
// still stands: a hit in slow motion keeps slow motion, and a pause or the end-of-race freeze that
// came meanwhile is not undone. It runs on a real-time call that outlives a hidden HUD. A new hit
// finishes the running shake (so the HUD comes back to rest) and restarts the glass from opaque.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class BrokenGlassUI : public engine::Behaviour {
public:
    static constexpr const char* kGlassSound = "glass-breaking-99389-6e00d092-b5ff-4a51-88aa-3228d4584cd7";
    static constexpr float kDipScale = 0.5f;

    engine::Ref<engine::Image> glassImage;                 // scene data
    engine::Ref<engine::RectTransform> screenShakeEffect;  // scene data, optional
    float fadeOutDuration = 1;
    float shakeDuration = 0.5f;
    float shakeStrength = 30;
    int shakeVibrato = 10;
    float timeScaleEffectDuration = 0.1f;  // real seconds

    void ShowBrokenGlassEffect();

    void Awake() override;

private:
    engine::Tween shake_, fade_, dip_;
    engine::Vector2 shakeRest_;
    float dipRestore_ = 1;
};
