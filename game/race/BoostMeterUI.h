// The duel's start-boost meter: fills while the start pedal is held, drains while it is not, and is
// grey, green or red by zone; in the green zone when the countdown ends, the race starts with a
// nitro burst. Game time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

class BoostMeterUI : public engine::Behaviour {
public:
    enum class FillBarState { Grey = 0, Green = 1, Red = 2 };
    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1}, kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

    engine::Ref<engine::Slider> slider;          // scene data, 0..1
    engine::Ref<engine::Image> sliderFillImage;  // scene data
    float fillSpeed = 1;
    float drainSpeed = 0.5f;
    float minBoostRange = 0.4f;  // green from here (inclusive)
    float maxBoostRange = 0.7f;  // to here (inclusive)

    FillBarState GetFillBarState() const;
    engine::Color GetFillBarColor() const;
    float value() const;

    void Update() override;
};
