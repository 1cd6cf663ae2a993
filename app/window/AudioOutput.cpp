/*
 * Opens an SDL audio device whose callback pulls stereo float samples from the mixer. Open has to
 * succeed before Prepare and Update have any effect. Update gathers the voices outside the device
 * lock and holds it only while handing them over, so the callback waits as briefly as possible.
 */
#include "app/window/AudioOutput.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace window {

AudioOutput::~AudioOutput() {
    // Closing comes before the members are destroyed, because the callback uses mixer_.
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioOutput::Open() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info("No sound: {0}", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        engine::Log::Info("No sound device ({0}); the game runs silent", SDL_GetError());
        return false;
    }
    // SDL opens devices paused, so the mixer exists before the first callback. It takes the
    // obtained rate, which may differ from 48000.
    mixer_ = std::make_unique<AudioMixer>(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<AudioOutput*>(self);
    // A stereo float frame is 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = len / static_cast<int>(2 * sizeof(float));
    out->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::Prepare() {
    if (!device_ || !engine::Engine::TryCurrent()) return;
    clips_.Prepare();
}

void AudioOutput::Update() {
    if (!device_ || !engine::Engine::TryCurrent()) return;
    auto voices = CollectVoices(engine::AudioSystem::Get(), clips_, FindEar());
    SDL_LockAudioDevice(device_);
    mixer_->Update(std::move(voices));
    SDL_UnlockAudioDevice(device_);
}

}  // namespace window
