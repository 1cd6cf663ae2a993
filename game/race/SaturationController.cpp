/*
 * Listens for car hits and starts a tween of the volume's saturation towards the value computed
 * from the health. Awake takes the volume from the same object, and at most one tween is kept, in
 * tween_.
 */
#include "game/race/SaturationController.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/PostProcessVolume.h"
#include "game/race/KX_PlayerHandler.h"

float SaturationController::NormalizeValue(float value) {
    // Values outside 0 to 100 are clamped, so 150 counts as full health.
    return engine::Mathf::Clamp01(value / 100.0f);
}

float SaturationController::SaturationFor(float health) const {
    // With the default limits, health 25 gives -100 + 0.25 * 200 = -50, and health 50 gives 0, the
    // midpoint.
    return minSaturation + NormalizeValue(health) * (maxSaturation - minSaturation);
}

void SaturationController::Awake() {
    // Subscribed before the volume is checked, so hits still arrive when it is missing;
    // UpdateSaturation has its own check for that.
    KX_PlayerHandler::OnCarHit.Add(this, &SaturationController::KX_PlayerHandler_OnCarHit);
    postProcessVolume = engine::Ref<engine::PostProcessVolume>(GetComponent<engine::PostProcessVolume>());
    if (!postProcessVolume) {
        engine::Log::Error("SaturationController: the post-processing volume is not set up correctly on {0}",
                           gameObject()->name());
        SetEnabled(false);
    }
}

void SaturationController::OnDestroy() {
    KX_PlayerHandler::OnCarHit.Remove(this, &SaturationController::KX_PlayerHandler_OnCarHit);
}

void SaturationController::KX_PlayerHandler_OnCarHit(int health) {
    UpdateSaturation(static_cast<float>(health));
}

void SaturationController::UpdateSaturation(float value) {
    engine::PostProcessVolume* volume = postProcessVolume.get();
    if (!volume) {
        engine::Log::Error("SaturationController: colour grading is not available");
        return;
    }
    // Two tweens would write the same field against each other. The new one starts from the
    // saturation reached so far, so quick hits cause no jump.
    if (tween_.IsActive()) tween_.Kill();
    // The lambdas hold a raw pointer, so the tween must not outlive the volume; hence the link to
    // it as well as to this object.
    tween_ = engine::Tweens::To([volume] { return volume->profile.saturation; },
                                [volume](float v) { volume->profile.saturation = v; }, SaturationFor(value),
                                transitionDuration)
                 .SetEase(engine::Ease::InOutQuad)
                 .LinkTo(volume)
                 .LinkTo(this);
}
