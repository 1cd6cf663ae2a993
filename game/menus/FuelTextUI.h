// The fuel count: the number and its animations on a spend (a swell, a pulse, an optional fade).
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimation.h"

class FuelTextUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> countText;  // the text on this object when unset
    float targetFontSizePingPong = 50;
    float animationDurationPingPong = 1;  // s, each way
    float targetFontSizeScale = 50;
    float animationDurationScale = 1;  // s
    engine::Ref<engine::TweenAnimation> fadeOutAnim;
    float originalFontSize = 0;

    void Awake() override;

    void UpdateText(int value);
    // Font size up to targetFontSizeScale (out-sine), then back to the original size at once.
    void AnimateFontSizeScaleUp();
    // Font size to targetFontSizePingPong and back (in-out-sine both ways), then `callback`. Without a
    // text the callback runs on the next frame, so that a spend still ends.
    void AnimateFontSizePingPong(std::function<void()> callback);
    void PlayFadeOutAnim();

private:
    bool HasText();
    engine::Routine CallNextFrame(std::function<void()> callback);
    engine::Tween scaleTween_;
    engine::Sequence pingPong_;
};
