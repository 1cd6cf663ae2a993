// The duel's start pedal: a pulsing glow before the countdown; holding the pedal sets the
// class-wide isHolding (the boost meter, the burnout smoke and the camera jerk read it); the first
// click runs a one-shot action (the countdown's start). Tweens run on game time.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "game/foundation/UIDefault.h"

namespace engine {
class Button;
class Image;
struct PointerEventData;
}  // namespace engine

class StartBoostUI : public UIDefault {
public:
    // True while the start pedal is held.
    static inline bool isHolding = false;

    engine::Ref<engine::Button> raceButton;  // scene data: the pedal
    engine::Ref<engine::Image> glowImage;    // scene data: the glow behind it
    float scaleTweenDuration = 0.2f;
    float restartDelay = 0.5f;
    engine::Sequence glowSequence;

    // `action` runs once, on the next click of the pedal.
    void OnPedalPress(std::function<void()> action);

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PointerDown();
    void PointerUp();

private:
    void StartPulse();
    void KillGlow();
    std::function<void()> oneShot_;
    engine::EventToken clickToken_ = 0;
};
