/*
 * Computes the scale afresh each frame from real time, so the pulse goes on while game time is
 * stopped.
 */
#include "game/foundation/PingPongScale.h"

#include <cmath>

#include "engine/core/Time.h"

void PingPongScale::Start() {
    originalScale = transform()->localScale();
    maxScale = originalScale * (1 + relativeScale);
}

void PingPongScale::Update() {
    if (!(duration > 0)) return;
    double period = 2.0 * duration;
    double u = std::fmod(engine::Time::realtimeSinceStartup() + timeOffset, period);
    // fmod keeps the sign of its first argument, so a negative timeOffset can give a negative
    // remainder.
    if (u < 0) u += period;
    // With duration 2, u = 1 gives 0.5, u = 2 the peak 1, and u = 3 gives 0.5 again.
    float t = engine::Mathf::Clamp01(static_cast<float>((duration - std::fabs(u - duration)) / duration));
    transform()->SetLocalScale(originalScale + (maxScale - originalScale) * t);
}
