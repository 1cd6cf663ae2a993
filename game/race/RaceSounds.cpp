/*
 * Looks up a source by the clip's name first and makes a new one only when that fails. The result
 * is null for an empty clip or without a main camera, so callers must check it.
 */
#include "game/race/RaceSounds.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/foundation/KX_CreateAudioSource.h"

engine::AudioSource* RaceSounds::Find(const ClipRef& clip, bool loop, bool playNow) {
    if (clip.empty()) return nullptr;
    // A source found here is returned as it is: loop and playNow apply only to a new one.
    if (engine::GameObject* named = engine::GameObject::Find(clip.name))
        if (auto* source = named->GetComponent<engine::AudioSource>()) return source;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    engine::AudioSource* source = KX_CreateAudioSource::NewAudioSource(
        cam->gameObject(), clip.name, 0, 0, 1, clip.get(), loop, false, false,
        [](engine::AudioSource& s) { s.ignoreListenerPause = true; });
    if (source && playNow) source->Play();
    return source;
}
