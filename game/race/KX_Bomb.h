// The bomb of the bomb race mode, on the player car: while armed it blinks its light and beeps,
// faster as the bomb's health goes down (one blink a second when full, five when empty). Inactive in
// every other mode.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Light;
}  // namespace engine
class KX_PlayerHandler;

class KX_Bomb : public engine::Behaviour {
public:
    static constexpr const char* kSourceName = "Bomb Timer AudioSource";

    engine::Ref<KX_PlayerHandler> handler;
    engine::Ref<engine::Light> bombLight;
    float signalTimer = 0;
    engine::Ref<engine::AudioSource> bombTimerAudioSource;
    int beeps = 0;  // cycles completed (one beep each)

    static engine::AudioClipPtr bombTimerAudioClip();

    void Start() override;
    void FixedUpdate() override;
};
