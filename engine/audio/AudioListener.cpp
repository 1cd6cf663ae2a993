/*
 * Reads and writes the listener settings held by the current engine's AudioSystem; without an
 * engine the setters drop the value and the getters report full volume and no pause.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<AudioSystem>().listenerVolume : 1.0f;
}

void AudioListener::SetVolume(float v) {
    if (Engine* e = Engine::TryCurrent()) e->GetSystem<AudioSystem>().listenerVolume = Mathf::Clamp01(v);
}

bool AudioListener::pause() {
    Engine* e = Engine::TryCurrent();
    return e && e->GetSystem<AudioSystem>().listenerPaused;
}

void AudioListener::SetPause(bool paused) {
    if (Engine* e = Engine::TryCurrent()) e->GetSystem<AudioSystem>().listenerPaused = paused;
}

}  // namespace engine
