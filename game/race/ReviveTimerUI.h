// A revive countdown on real time: from 10 s down to 0, with a pop of the number at each new second
// and a radial fill; at 0 it goes back to the menu with the level map requested.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ReviveTimerUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Image> timerFillImage;
    float timerDuration = 10;
    float textScaleDuration = 0.2f;
    engine::Vector3 textScaleEffect{1.2f, 1.2f, 1};
    float timer = 0;
    bool isTimerRunning = false;
    int lastDisplayedTime = -1;
    engine::Event<> OnTimerComplete;

    ReviveTimerUI();

    void StartTimer(float duration);
    void ResetTimer();

    void OnEnable() override;
    void Update() override;

private:
    void Display();
};
