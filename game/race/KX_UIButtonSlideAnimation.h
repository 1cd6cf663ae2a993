// A results-board element that slides in from off screen on real time (5000 units per second),
// with a slide sound, optionally after another element finished; a counting label on it or below it
// then counts up and ends the slide.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
}

class KX_UIButtonSlideAnimation : public engine::Behaviour {
public:
    enum class SlideFrom { Left = 0, Right = 1, Top = 2, Buttom = 3 };
    static constexpr float kSideOffset = 2000;  // off screen to the left or right
    static constexpr float kEdgeOffset = 1000;  // off screen above or below
    static constexpr float kSpeed = 5000;       // units per real second

    SlideFrom slideFrom = SlideFrom::Left;
    bool actWhenEnabled = false;
    bool playSound = true;
    engine::Vector2 originalPosition;
    bool actNow = false;
    bool endedAnimation = false;
    engine::Ref<KX_UIButtonSlideAnimation> playWhenThisEnds;
    engine::Ref<engine::AudioSource> slideSound;

    KX_UIButtonSlideAnimation();

    void SetOffset();
    void Animate();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
