// The menu's sound player; it survives scene loads once created.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

class AudioManager_MM : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audiosource_menu;
    engine::AudioClipPtr select_clip;  // not read

    // The cached player, or the first one found; null when there is none.
    static AudioManager_MM* Instance();

    void Awake() override;
    // Puts the clip on the menu source and plays it, replacing what it played.
    void PlayAudio_Select(engine::AudioClipPtr clip);

private:
    static inline engine::Ref<AudioManager_MM> instance_;
};
