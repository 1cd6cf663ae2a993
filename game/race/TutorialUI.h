// The tutorial's overlays in the race: the dark covers (whole screen, around the steering, around
// the pedals), the nitro guide and the card that stops the race while it is read.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class TutorialUI : public engine::Behaviour {
public:
    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> blackImage, blackImageSteer, blackImageAc, nitroGuide, configUI;

    TutorialUI();

    void ToggleBlackImage(bool on);
    void ToggleBlackImageSteer(bool on);
    void ToggleBlackImageAC(bool on);
    void ToggleNitroGuide(bool on);
    // Shows the card and stops time at once.
    void ShowConfigUI();
    // Hides the card and runs time again at once.
    void HideConfigUI();
};
