/*
 * Drives one object's sounds through voices in the AudioSystem. The main clip's voice is
 * remembered by its id in voice_ and looked up again on each use, as it may have ended meanwhile;
 * one-shots leave voice_ alone and are found again through their source reference. Volume, pitch
 * and mute are not copied into a voice: the system reads them from the source while it plays.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
AudioSystem* Audio() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::Play() {
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float delay) {
    AudioSystem* sys = Audio();
    if (!sys) return;
    // The old main voice stops before the checks below, so even a refused call silences it;
    // one-shots go on.
    if (voice_) sys->StopVoice(voice_);
    voice_ = 0;
    if (!clip) {
        Log::Warning("AudioSource on \"{0}\" has no clip to play", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"{0}\" cannot play: it is disabled or its object is inactive", name());
        return;
    }
    AudioVoice v;
    v.clip = clip;
    v.source = Ref<AudioSource>(this);
    // The loop flag is copied, so changing it later affects the next Play and not this voice.
    v.loop = loop;
    v.delay = delay > 0 ? delay : 0;
    voice_ = sys->Start(std::move(v));
}

void AudioSource::Stop() {
    if (AudioSystem* sys = Audio()) sys->StopVoicesOf(this, true);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioSystem* sys = Audio())
        if (AudioVoice* v = sys->Find(voice_)) v->paused = true;
}

void AudioSource::UnPause() {
    if (AudioSystem* sys = Audio())
        if (AudioVoice* v = sys->Find(voice_)) v->paused = false;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    AudioSystem* sys = Audio();
    if (!sys) return;
    if (!oneShot) {
        Log::Warning("PlayOneShot on \"{0}\" was given no clip", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"{0}\" cannot play: it is disabled or its object is inactive", name());
        return;
    }
    AudioVoice v;
    v.clip = std::move(oneShot);
    v.source = Ref<AudioSource>(this);
    v.volume = volumeScale;
    v.oneShot = true;
    sys->Start(std::move(v));
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = Audio();
    if (!sys) return false;
    for (const AudioVoice& v : sys->voices())
        if (v.source.get() == this && !v.paused) return true;
    return false;
}

bool AudioSource::isPaused() const {
    AudioSystem* sys = Audio();
    const AudioVoice* v = sys ? sys->Find(voice_) : nullptr;
    return v && v->paused;
}

float AudioSource::time() const {
    AudioSystem* sys = Audio();
    const AudioVoice* v = sys ? sys->Find(voice_) : nullptr;
    return v ? v->time : 0;
}

void AudioSource::SetTime(float seconds) {
    AudioSystem* sys = Audio();
    if (AudioVoice* v = sys ? sys->Find(voice_) : nullptr) {
        float length = v->clip ? v->clip->length : 0;
        // A value at or past the clip's length puts the position at its end, where a voice that
        // does not loop is removed the next time OnRender advances it.
        v->time = Mathf::Clamp(seconds, 0.0f, length);
    }
}

void AudioSource::OnEnable() {
    // The clip test spares a source without a clip the warning that Play would log.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
