/*
 * Turns an effect strength into a bounded blur span and tap count.
 */
#include "app/window/PostEffects.h"

#include <algorithm>

namespace window {

namespace {
constexpr float kSpanPerAmount = 1.0f / 3.0f;
constexpr int kMinSamples = 6;
constexpr int kMaxSamples = 16;
}  // namespace

RadialBlurLook RadialBlurFor(float effectAmount, int requestedSamples) {
    RadialBlurLook look;
    // Written as a negation so that NaN also gives no blur.
    if (!(effectAmount > 1e-4f)) return look;
    look.span = std::clamp(effectAmount * kSpanPerAmount, 0.0f, 0.5f);
    look.samples = std::clamp(std::max(requestedSamples, kMinSamples), 2, kMaxSamples);
    return look;
}

}  // namespace window
