// Blinks a car-lights image: every animDelay seconds (game time) a series of 1 + blinkCount fades
// in and out, the image's object hidden between series.
#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class CarHeadLightBlinkUI : public engine::Behaviour {
public:
    CarHeadLightBlinkUI();

    engine::Ref<engine::Image> carImage;  // best on a child object: the series hides its object
    float blinkDuration = 0.3f;           // one fade in plus fade out
    int blinkCount = 2;                   // blinks after the first
    float startDelay = 0;
    float animDelay = 5;  // period of the series

    void Start() override;
    void StartBlinking();

private:
    engine::Sequence series_;
};
