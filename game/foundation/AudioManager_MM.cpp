/*
 * Finds the scene's player through a cached reference and plays clips on one menu source; without
 * that source, requests are silently dropped.
 */
#include "game/foundation/AudioManager_MM.h"

#include "engine/core/FindCached.h"

AudioManager_MM* AudioManager_MM::Instance() {
    return engine::FindCached(instance_);
}

void AudioManager_MM::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void AudioManager_MM::PlayAudio_Select(engine::AudioClipPtr clip) {
    if (!audiosource_menu) return;
    audiosource_menu->clip = std::move(clip);
    audiosource_menu->Play();
}
