/*
 * Builds a new child object for each sound beneath a shared holder on the owner, and adds filters
 * to sources that exist already. The mixer overload of NewAudioSource passes its routing to the
 * other overload as the setup callback. The new object stays inactive while its fields are filled
 * and setup runs, and activating it is what normally starts playback. Callers get a raw pointer,
 * which goes stale once a scheduled removal has run.
 */
#include "game/foundation/KX_CreateAudioSource.h"

#include "engine/core/Log.h"

engine::AudioSource* KX_CreateAudioSource::NewAudioSource(
    engine::GameObject* go, const std::string& audioName, float minDistance, float maxDistance, float volume,
    engine::AudioClipPtr audioClip, bool loop, bool playNow, bool destroyAfterFinished,
    const std::function<void(engine::AudioSource&)>& setup) {
    if (!go) {
        engine::Log::Error("Audio source \"{0}\" has no object to sit on", audioName);
        return nullptr;
    }
    auto* obj = engine::GameObject::Create(audioName);
    // Built inactive so that the source starts only once it is set up.
    obj->SetActive(false);
    // A match counts as the holder only when it is a direct child of go; with any other parent it
    // is passed over and a new holder is made.
    engine::Transform* holder = go->transform()->Find(kHolderName);
    if (holder && holder->parent() == go->transform()) {
        obj->transform()->SetParent(holder, true);
    } else {
        auto* made = engine::GameObject::Create(kHolderName);
        made->transform()->SetParent(go->transform(), false);
        made->transform()->SetLocalPosition(engine::Vector3::zero());
        made->transform()->SetLocalRotation(engine::Quaternion::identity());
        obj->transform()->SetParent(made->transform(), false);
    }
    // Set after parenting in both branches, so the object ends at go's position and rotation even
    // when an existing holder has been moved.
    obj->transform()->SetPositionAndRotation(go->transform()->position(), go->transform()->rotation());

    auto* source = obj->AddComponent<engine::AudioSource>();
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->volume = volume;
    source->clip = audioClip;
    source->loop = loop;
    source->dopplerLevel = 0;
    // Both distances must be 0 for 2D: 0 and 0 give a blend of 0, while 0 and 50 give 1.
    source->spatialBlend = (minDistance == 0 && maxDistance == 0) ? 0.0f : 1.0f;
    source->playOnAwake = playNow;
    // Runs after the assignments above, so setup can override any of them.
    if (setup) setup(*source);
    obj->SetActive(true);  // plays on awake when asked
    // Covers a source that activation did not start. The isPlaying check keeps a running clip from
    // starting over, and under an inactive owner nothing is played.
    if (playNow && source->isActiveAndEnabled() && !source->isPlaying() && audioClip) source->Play();
    // The delay ignores loop and playNow: a looping clip of 2 s is also removed after 2 s.
    if (destroyAfterFinished) engine::Destroy(obj, audioClip ? audioClip->length : 0.0f);
    return source;
}

engine::AudioSource* KX_CreateAudioSource::NewAudioSource(engine::AudioMixerGroupPtr mixerGroup,
                                                          engine::GameObject* go,
                                                          const std::string& audioName, float minDistance,
                                                          float maxDistance, float volume,
                                                          engine::AudioClipPtr audioClip, bool loop,
                                                          bool playNow, bool destroyAfterFinished) {
    // The reference capture of mixerGroup holds because setup is called before this call returns
    // and is not stored.
    return NewAudioSource(go, audioName, minDistance, maxDistance, volume, std::move(audioClip), loop,
                          playNow, destroyAfterFinished, [&](engine::AudioSource& s) {
                              if (mixerGroup) s.outputAudioMixerGroup = mixerGroup;
                          });
}

engine::AudioHighPassFilter* KX_CreateAudioSource::NewHighPassFilter(engine::AudioSource* source, float freq,
                                                                     int /*level*/) {
    if (!source) {
        engine::Log::Error("NewHighPassFilter: no audio source to filter");
        return nullptr;
    }
    // Each call adds another filter component, which lives and dies with the source's object.
    auto* filter = source->gameObject()->AddComponent<engine::AudioHighPassFilter>();
    filter->cutoffFrequency = freq;
    return filter;
}

engine::AudioLowPassFilter* KX_CreateAudioSource::NewLowPassFilter(engine::AudioSource* source, float freq) {
    if (!source) {
        engine::Log::Error("NewLowPassFilter: no audio source to filter");
        return nullptr;
    }
    auto* filter = source->gameObject()->AddComponent<engine::AudioLowPassFilter>();
    filter->cutoffFrequency = freq;
    return filter;
}
