/*
 * Serves the clocks to readers, giving the fixed-step values while a fixed step runs, and checks a
 * new step length or scale before storing it.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"

namespace engine {

float Time::deltaTime() {
    return inFixedStep_ ? fixedDeltaTime_ : deltaTime_;
}

double Time::time() {
    return inFixedStep_ ? fixedTime_ : time_;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is refused too; a plain "seconds <= 0.0001f"
    // would let it through.
    if (!(seconds > 0.0001f)) {
        Log::Error("Invalid fixed delta time {0}; keeping {1}", seconds, fixedDeltaTime_);
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f) || scale > 100.0f) {
        Log::Error("Time scale {0} is out of range 0..100", scale);
        return;
    }
    timeScale_ = scale;
}

void Time::Reset() {
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    maximumDeltaTime_ = 1.0f / 3.0f;
    time_ = 0;
    fixedTime_ = 0;
    unscaledTime_ = 0;
    levelLoadTime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
