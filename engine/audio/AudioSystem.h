// The engine system that keeps every playing sound (a "voice"): a source's clip, its one-shots and
// the audio manager's sounds. Headless it advances their play positions each frame; the window build
// reads voices() and mixes them. Voices are removed once they end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

struct AudioVoice {
    uint64_t id = 0;
    AudioClipPtr clip;
    Ref<AudioSource> source;  // the source that plays it; none for the audio manager's sounds
    AudioMixerGroupPtr group;
    std::string request;  // the audio manager's request name
    float volume = 1;     // own volume (a one-shot's scale, the manager's volume); the source's is separate
    float pitch = 1;      // manager sounds; source voices follow the source's pitch
    bool loop = false;
    bool ignoreListenerPause = false;
    bool oneShot = false;
    float delay = 0;  // real seconds left before it starts
    float time = 0;   // play position, seconds
    bool paused = false;
};

class AudioSystem : public System {
public:
    static AudioSystem& Get() { return Engine::Current().GetSystem<AudioSystem>(); }

    uint64_t Start(AudioVoice voice);
    void StopVoice(uint64_t id);
    AudioVoice* Find(uint64_t id);
    const AudioVoice* Find(uint64_t id) const;
    void StopVoicesOf(const AudioSource* source, bool includeMain);

    const std::vector<AudioVoice>& voices() const { return voices_; }
    // What the mixer hears of a voice: 0 while waiting, paused, muted or stood still by the listener.
    float EffectiveVolume(const AudioVoice& v) const;
    float EffectivePitch(const AudioVoice& v) const;
    bool IsHeld(const AudioVoice& v) const;  // paused, or held by the listener pause

    float listenerVolume = 1;
    bool listenerPaused = false;
    std::vector<SoundRequest> requests;  // the audio manager's, in order

    void OnRender() override;
    int order() const override { return 100; }

private:
    std::vector<AudioVoice> voices_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
