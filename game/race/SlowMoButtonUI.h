// The slow-motion button and its gauge: a tap starts slow motion while the gauge drains, a second
// tap stops it; an empty gauge ends it and must refill completely before the next use. The gauge
// only raises the toggle; the slow-motion manager changes the time. Runs on game time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class SlowMoButtonUI : public engine::Behaviour {
public:
    // Raised on every start and stop of slow motion by the button or its gauge.
    static inline engine::Event<> OnSlowMoToggled;
    static constexpr const char* kInputName = "SlowMo";  // the slow-motion key taps the button

    engine::Ref<engine::Button> slowMoButton;  // scene data
    engine::Ref<engine::Image> fillImage;      // scene data, starts full
    float dischargeSpeed = 1;                  // per second while slow motion runs
    float rechargeSpeed = 0.5f;
    bool isDischarging = false;
    bool isRecharging = false;
    bool canUseSlowMo = true;

    void OnButtonPressed();
    // Slow motion was ended by someone else (the finish, the race end): stop draining and refill,
    // without a toggle, so that the gauge cannot turn slow motion back on when it runs empty.
    void SlowMoEndedElsewhere();

    float fill() const { return fill_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetFill(float v);
    engine::EventToken clickToken_ = 0;
    float fill_ = 1;  // mirrored on fillImage
};
