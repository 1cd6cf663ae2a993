// Makes positioned audio sources under a holder named "All Audio Sources" on their owner, each
// optionally removing itself once its clip has played.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFilters.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

class KX_CreateAudioSource : public engine::Behaviour {
public:
    static constexpr const char* kHolderName = "All Audio Sources";

    // A new object `audioName` under go's holder, placed at go, with an audio source set from the
    // arguments: plain 2D when both distances are 0, else fully positional; doppler off. With
    // playNow it plays at once; with destroyAfterFinished it is removed after the clip's length
    // (game time), or at the end of the frame without a clip. Null (logged) when go is null.
    // `setup` runs on the source before it starts playing.
    static engine::AudioSource* NewAudioSource(engine::GameObject* go, const std::string& audioName,
                                               float minDistance, float maxDistance, float volume,
                                               engine::AudioClipPtr audioClip, bool loop, bool playNow,
                                               bool destroyAfterFinished,
                                               const std::function<void(engine::AudioSource&)>& setup = {});
    // The same, routed to `mixerGroup` when one is given.
    static engine::AudioSource* NewAudioSource(engine::AudioMixerGroupPtr mixerGroup, engine::GameObject* go,
                                               const std::string& audioName, float minDistance,
                                               float maxDistance, float volume,
                                               engine::AudioClipPtr audioClip, bool loop, bool playNow,
                                               bool destroyAfterFinished);

    // Adds a high-pass (or low-pass) filter to the source's object with the cutoff `freq` in Hz;
    // what the source plays then goes through it. `level` is taken and not used: the filter is one
    // stage. Null (logged) when the source is null.
    static engine::AudioHighPassFilter* NewHighPassFilter(engine::AudioSource* source, float freq, int level);
    static engine::AudioLowPassFilter* NewLowPassFilter(engine::AudioSource* source, float freq);
};
