/*
 * Answers each click with a new one-shot source on the main camera's object, so quick clicks can
 * overlap.
 */
#include "game/foundation/KX_UIButtonSound.h"

#include "engine/render/Camera.h"
#include "game/foundation/KX_CreateAudioSource.h"
#include "game/foundation/KX_MolvaneProperties.h"

void KX_UIButtonSound::OnPointerClick(const engine::PointerEventData& /*e*/) {
    auto* camera = engine::Camera::main();
    if (!camera) return;
    auto settings = KX_MolvaneProperties::Instance();
    auto clip = settings ? settings->buttonClickAudioClip.get() : nullptr;
    if (!clip) return;
    // The pause exemption is set through setup so that it applies before playback starts.
    clickSound = KX_CreateAudioSource::NewAudioSource(
        camera->gameObject(), clip->name, 0, 0, 1, clip, false, true, true,
        [](engine::AudioSource& s) { s.ignoreListenerPause = true; });
}
