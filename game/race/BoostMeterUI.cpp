/*
 * Moves the slider up while StartBoostUI::isHolding is set and down otherwise, then colours the
 * fill from the value just stored. Value, zone and colour are all derived from the slider, so no
 * separate copy can drift from it.
 */
#include "game/race/BoostMeterUI.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/race/StartBoostUI.h"

float BoostMeterUI::value() const {
    return slider ? slider->value() : 0.0f;
}

BoostMeterUI::FillBarState BoostMeterUI::GetFillBarState() const {
    const float v = value();
    if (v < minBoostRange) return FillBarState::Grey;
    if (v <= maxBoostRange) return FillBarState::Green;
    return FillBarState::Red;
}

engine::Color BoostMeterUI::GetFillBarColor() const {
    switch (GetFillBarState()) {
        case FillBarState::Green:
            return kGreen;
        case FillBarState::Red:
            return kRed;
        case FillBarState::Grey:
            break;
    }
    return kGrey;
}

void BoostMeterUI::Update() {
    if (!slider) return;
    const float dt = engine::Time::deltaTime();
    // At the default speeds an empty meter fills in 1 second and a full one drains in 2.
    float v = slider->value() + (StartBoostUI::isHolding ? fillSpeed * dt : -drainSpeed * dt);
    slider->SetValue(engine::Mathf::Clamp01(v));
    if (sliderFillImage) sliderFillImage->color = GetFillBarColor();
}
