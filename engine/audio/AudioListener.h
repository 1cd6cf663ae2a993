// The ear of the scene (a component on the camera) and the process-wide listener settings: the master
// volume and the pause flag. While paused, every playing sound stands still except those of sources
// that ignore the listener pause. The settings live with the engine and survive scene loads.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    static float volume();
    static void SetVolume(float v);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
