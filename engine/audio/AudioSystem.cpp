/*
 * Holds the voices in one vector and moves them along on unscaled time, so sounds keep their pace
 * when game time is slowed. A pointer from Find is good only until voices_ next changes, which is
 * why callers keep ids. Volume and pitch are worked out on demand from the voice, its source, its
 * mixer group and the listener.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine {

uint64_t AudioSystem::Start(AudioVoice voice) {
    // Ids count up from 1 and are not reused, so a stale id finds nothing and 0 can stand for no
    // voice.
    voice.id = nextId_++;
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void AudioSystem::StopVoice(uint64_t id) {
    std::erase_if(voices_, [id](const AudioVoice& v) { return v.id == id; });
}

AudioVoice* AudioSystem::Find(uint64_t id) {
    if (id == 0) return nullptr;
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioVoice* AudioSystem::Find(uint64_t id) const {
    return const_cast<AudioSystem*>(this)->Find(id);
}

void AudioSystem::StopVoicesOf(const AudioSource* source, bool includeMain) {
    std::erase_if(voices_, [&](const AudioVoice& v) {
        // Without the token test a null source would match the audio manager's voices, whose
        // source is null too.
        return v.source.token() && v.source.get() == source && (includeMain || v.oneShot);
    });
}

bool AudioSystem::IsHeld(const AudioVoice& v) const {
    if (v.paused) return true;
    bool ignores = v.ignoreListenerPause;
    if (AudioSource* s = v.source.get()) ignores = s->ignoreListenerPause;
    return listenerPaused && !ignores;
}

float AudioSystem::EffectivePitch(const AudioVoice& v) const {
    float p = v.pitch;
    if (AudioSource* s = v.source.get()) p *= s->pitch;
    return p > 0 ? p : 0;
}

float AudioSystem::EffectiveVolume(const AudioVoice& v) const {
    if (v.delay > 0 || IsHeld(v)) return 0;
    float vol = v.volume * listenerVolume;
    if (AudioSource* s = v.source.get()) {
        if (s->mute) return 0;
        vol *= s->volume;
    }
    AudioMixerGroup* g = v.group.get();
    // The source's own group takes the place of the voice's; their volumes do not multiply.
    if (AudioSource* s = v.source.get(); s && s->outputAudioMixerGroup) g = s->outputAudioMixerGroup.get();
    if (g) {
        if (g->mute) return 0;
        vol *= g->volume;
    }
    return std::clamp(vol, 0.0f, 1.0f);
}

void AudioSystem::OnRender() {
    float dt = Time::unscaledDeltaTime();
    for (auto& v : voices_) {
        // An empty clip marks a voice for the erase after the loop, so the vector is not changed
        // while it is walked.
        if (v.source.token() && !v.source) {
            v.clip.reset();  // its source is gone
            continue;
        }
        if (IsHeld(v)) continue;
        float step = dt;
        if (v.delay > 0) {
            v.delay -= step;
            if (v.delay > 0) continue;
            // The part of the frame past the delay is played at once: with 0.01 s left and a 0.03
            // s frame, step becomes 0.02.
            step = -v.delay;
            v.delay = 0;
        }
        v.time += step * EffectivePitch(v);
        float length = v.clip ? v.clip->length : 0;
        if (length <= 0) {
            if (!v.loop) v.clip.reset();
            continue;
        }
        if (v.time >= length) {
            if (v.loop) {
                // Keeps the overshoot so the loop stays in time: 2.5 s into a 2 s clip goes on at
                // 0.5.
                v.time = std::fmod(v.time, length);
            } else {
                v.clip.reset();  // ended
            }
        }
    }
    std::erase_if(voices_, [](const AudioVoice& v) { return !v.clip; });
}

}  // namespace engine
