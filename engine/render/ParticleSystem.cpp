/*
 * Keeps the play and stop clocks of an effect, advanced by Update in game time.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    stopTime_ = 1e9f;
}

void ParticleSystem::Stop() {
    if (playing_) stopTime_ = 0;
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (!playing_) {
        // The huge initial value means no stop is being timed, as after Pause, so it must not
        // advance.
        if (stopTime_ < 1e8f) stopTime_ += dt;
        return;
    }
    playTime_ += dt;
    if (!loop && playTime_ >= duration) {
        playing_ = false;
        stopTime_ = 0;
    }
}

}  // namespace engine
