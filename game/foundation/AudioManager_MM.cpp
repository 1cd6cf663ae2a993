#include "game/foundation/AudioManager_MM.h"

AudioManager_MM* AudioManager_MM::Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<AudioManager_MM>();
    return instance_.get();
}

void AudioManager_MM::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void AudioManager_MM::PlayAudio_Select(engine::AudioClipPtr clip) {
    if (!audiosource_menu) return;
    audiosource_menu->clip = std::move(clip);
    audiosource_menu->Play();
}
