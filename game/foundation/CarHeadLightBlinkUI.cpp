/*
 * A repeating timer calls the blink method by its registered name, and each call builds one tween
 * sequence that shows, blinks and finally hides the image.
 */
#include "game/foundation/CarHeadLightBlinkUI.h"

#include "engine/ui/UITweens.h"

CarHeadLightBlinkUI::CarHeadLightBlinkUI() {
    RegisterMethod("StartBlinking", [this] { StartBlinking(); });
}

void CarHeadLightBlinkUI::Start() {
    if (carImage) carImage->gameObject()->SetActive(false);
    // A period of 0 or less blinks once (the engine logs it).
    InvokeRepeating("StartBlinking", startDelay, animDelay);
}

void CarHeadLightBlinkUI::StartBlinking() {
    if (!carImage) return;
    carImage->gameObject()->SetActive(true);
    series_ = engine::Tweens::NewSequence();
    // With the defaults each fade lasts 0.15 s, so three blinks take 0.9 s of the 5 s period.
    float half = blinkDuration / 2;
    for (int i = 0; i < 1 + blinkCount; ++i) {
        series_.Append(engine::TweenFade(carImage.get(), 1.0f, half));
        series_.Append(engine::TweenFade(carImage.get(), 0.0f, half));
    }
    engine::Ref<engine::Image> image = carImage;
    series_.LinkTo(this).OnComplete([image] {
        if (image) image->gameObject()->SetActive(false);
    });
}
