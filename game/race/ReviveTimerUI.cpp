/*
 * Counts down in Update and redraws through Display, which StartTimer and ResetTimer also use.
 * Enabling the object restarts the count with the last duration given. Reaching zero raises the
 * event, stores the menu request and loads scene 0, in that order.
 */
#include "game/race/ReviveTimerUI.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/UserData.h"

ReviveTimerUI::ReviveTimerUI() {
    RegisterMethod("StartTimer",
                   [this](const engine::MethodArg& arg) { StartTimer(engine::ArgAs<float>(arg, 10)); });
    RegisterMethod("ResetTimer", [this] { ResetTimer(); });
}

void ReviveTimerUI::OnEnable() {
    StartTimer(timerDuration);
}

void ReviveTimerUI::StartTimer(float duration) {
    // Kept as the new default, so ResetTimer and the next OnEnable use it too.
    timerDuration = duration;
    // No count shows -1, so Display is sure to write the number and play its pop.
    lastDisplayedTime = -1;
    timer = duration;
    Display();
    isTimerRunning = true;
}

void ReviveTimerUI::ResetTimer() {
    lastDisplayedTime = -1;
    isTimerRunning = false;
    timer = timerDuration;
    Display();
}

void ReviveTimerUI::Update() {
    if (!isTimerRunning) return;
    // Unscaled time keeps the countdown going while the time scale is 0.
    timer -= engine::Time::unscaledDeltaTime();
    if (timer <= 0) {
        // Cleared before the event so that a later Update cannot complete the same countdown
        // again.
        isTimerRunning = false;
        timer = 0;
        OnTimerComplete.Invoke();
        // Set before the load so that the new scene finds the request in place.
        UserData::SetGoToLevelSelection(true);
        engine::SceneManager::LoadScene(0);
    }
    Display();
}

void ReviveTimerUI::Display() {
    // Rounding up shows 10 at 9.3 and 1 at 0.2, so 0 appears only when time is up.
    const int shown = static_cast<int>(std::ceil(timer));
    if (shown != lastDisplayedTime) {
        lastDisplayedTime = shown;
        if (timerText) {
            timerText->text = std::to_string(shown);
            engine::Transform* t = timerText->transform();
            // A pop still running is stopped and the scale put back, or the new pop would start
            // from a half-grown number.
            engine::Tweens::KillTweensOf(t);
            t->SetLocalScale(engine::Vector3::one());
            engine::Sequence pop = engine::Tweens::NewSequence();
            pop.Append(engine::TweenScale(t, textScaleEffect, textScaleDuration))
                .Append(engine::TweenScale(t, engine::Vector3::one(), textScaleDuration))
                .SetUpdate(engine::TweenClock::Real)
                .SetTarget(t)
                .LinkTo(this);
        }
    }
    // Updated on every call, not just when the number changes, so the fill moves smoothly.
    if (timerFillImage) timerFillImage->SetFillAmount(timerDuration > 0 ? timer / timerDuration : 0);
}
