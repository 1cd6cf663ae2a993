// The pause popup opened by the pause button: stops time and pauses all audio until resumed. It
// opens and closes on real time.
#pragma once

#include "game/foundation/AnimationBase.h"

namespace engine {
class Button;
}

class PausedUI : public AnimationBase {
public:
    engine::Ref<engine::Button> resumeButton;

    // Opens the popup, stops time and pauses the audio listener.
    void Pause();
    // Closes the popup, resumes the audio listener and sets the time scale to 1.
    void Resume();

    void Awake() override;
    void OnDestroy() override;
};
