// A particle effect (smoke, sparks, nitro flames). Headless it keeps its playing state only; the
// window build draws it as camera-facing puffs that rise from the object and fade.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = false;
    bool loop = true;
    float duration = 1.0f;
    float emissionRate = 20.0f;
    float startSize = 0.5f;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    Color startColor = Color::white();
    // Direction the particles leave in, in the object's axes (spread by `spread` degrees).
    Vector3 direction{0, 1, 0};
    float spread = 25.0f;
    // New particles appear only while emission is on (playing or not).
    bool emissionEnabled = true;
    // Share of particles that leave a trail (the wind streaks), 0..1.
    float trailRatio = 0;

    void Play();
    void Stop();
    void Pause() { playing_ = false; }
    void Clear() {}
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_; }
    // Seconds since Play (game time), for the renderer.
    float playTime() const { return playTime_; }
    // Seconds since Stop (game time); particles already out live on this long.
    float stopTime() const { return stopTime_; }

    void OnEnable() override;
    void Update() override;

private:
    bool playing_ = false;
    float playTime_ = 0;
    float stopTime_ = 1e9f;
};

}  // namespace engine
