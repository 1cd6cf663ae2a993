// The SDL audio device playing the mixer. Without a device (a headless machine) it stays silent and
// the game runs on.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "app/window/AudioMixer.h"

namespace window {

class AudioOutput {
public:
    ~AudioOutput();
    // False (logged once as information) when no device could be opened.
    bool Open();
    bool open() const { return device_ != 0; }
    // Synthesises every registered clip now, so that the first sounds do not hold up a frame.
    void Prepare();
    // Hands the engine's voices of this frame to the mixer.
    void Update();

private:
    static void Callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
    ClipCache clips_;
};

}  // namespace window
