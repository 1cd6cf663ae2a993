/*
 * Runs two coroutines side by side, one for the time scale and one for the post-process weight,
 * both advancing on unscaled time so that slowing the game does not stretch them. ToggleSlowMotion
 * and TurnOffSlowMO lead into StartSlowMo and EndSlowMo, which replace any glides still running.
 * The glides write the clocks through SetClock, and the scale it records lets TimeStoppedByOthers
 * tell an outside stop from one of the manager's own.
 */
#include "game/race/SlowMoManager.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/PostProcessVolume.h"
#include "game/foundation/UserData.h"
#include "game/race/CarRotation.h"
#include "game/race/SlowMoButtonUI.h"

void SlowMoManager::Awake() {
    // Both events belong to their classes and outlive this object, so the two removals in
    // OnDestroy must match these lines.
    SlowMoButtonUI::OnSlowMoToggled.Add(this, &SlowMoManager::SlowMoButtonUI_OnSlowMoToggled);
    KX_PlayerHandler::OnPlayerDied.Add(this, &SlowMoManager::KX_PlayerHandler_OnPlayerDied);
}

void SlowMoManager::Start() {
    // The start glide takes the weight from 0, so the look has to begin there.
    if (postProcessVolume) postProcessVolume->weight = 0;
}

void SlowMoManager::OnDestroy() {
    SlowMoButtonUI::OnSlowMoToggled.Remove(this, &SlowMoManager::SlowMoButtonUI_OnSlowMoToggled);
    KX_PlayerHandler::OnPlayerDied.Remove(this, &SlowMoManager::KX_PlayerHandler_OnPlayerDied);
    // Gone in the middle of slow motion or of a glide (a restart, the menu): the next scene must not
    // start slowed down or with the fine physics step. A stopped clock is left to whoever stopped it.
    if (clockTouched_) {
        if (engine::Time::timeScale() > 0) engine::Time::SetTimeScale(1);
        engine::Time::SetFixedDeltaTime(kBaseFixedStep);
        clockTouched_ = false;
    }
}

void SlowMoManager::SlowMoButtonUI_OnSlowMoToggled() {
    ToggleSlowMotion();
}

void SlowMoManager::KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler*, KX_PlayerHandler::Scores,
                                                  KX_PlayerHandler::LevelFailedReason) {
    TurnOffSlowMO();
}

void SlowMoManager::ToggleSlowMotion() {
    // Ending is handled before the gameOver check, so slow motion that is still on can be switched
    // off after the race is over.
    if (isSlowMoActive) {
        EndSlowMo();
        return;
    }
    // After the race end slow motion does not come back.
    if (KX_PlayerHandler* car = KX_PlayerHandler::Instance(); car && car->gameOver) return;
    StartSlowMo();
}

void SlowMoManager::TurnOffSlowMO() {
    // Without this check a race end at normal speed would play the end sound and raise
    // OnSlowMoEnd.
    if (!isSlowMoActive) return;
    EndSlowMo();
    for (SlowMoButtonUI* button : engine::FindObjectsOfType<SlowMoButtonUI>(true))
        button->SlowMoEndedElsewhere();
}

void SlowMoManager::StartSlowMo() {
    engine::AudioManager::Play(kStartSound, 1, 1);
    OnSlowMoStart.Invoke();
    // Two glides alive at once would write different values to the same clock in one frame, so the
    // old one stops first.
    if (timeGlide_.running()) StopCoroutine(timeGlide_);
    if (weightGlide_.running()) StopCoroutine(weightGlide_);
    timeGlide_ = StartCoroutine(GradualTimeScaleChange(1, slowMotionTimeScale, transitionDuration));
    weightGlide_ = StartCoroutine(GradualPostProcessWeightChange(0, 1, transitionDuration));
    isSlowMoActive = true;
}

void SlowMoManager::EndSlowMo() {
    engine::AudioManager::Play(kEndSound, 1, 1);
    OnSlowMoEnd.Invoke();
    if (timeGlide_.running()) StopCoroutine(timeGlide_);
    if (weightGlide_.running()) StopCoroutine(weightGlide_);
    timeGlide_ = StartCoroutine(GradualTimeScaleChange(slowMotionTimeScale, 1, transitionDuration));
    weightGlide_ = StartCoroutine(GradualPostProcessWeightChange(1, 0, transitionDuration));
    if (CarRotation* turntable = engine::FindObjectOfType<CarRotation>(false)) {
        turntable->isLeftPressed = false;
        turntable->isRightPressed = false;
    }
    isSlowMoActive = false;
}

// Scaling the physics step along with time keeps the number of steps per real second the same: at
// scale 0.2 the step is 0.004 s, and 0.2 game seconds still hold 50 steps.
void SlowMoManager::SetClock(float scale) {
    engine::Time::SetTimeScale(scale);
    engine::Time::SetFixedDeltaTime(scale * kBaseFixedStep);
    written_ = scale;
    clockTouched_ = scale != 1;
}

bool SlowMoManager::TimeStoppedByOthers() const {
    // A zero that SetClock wrote itself does not count as an outside stop; otherwise, with
    // slowMotionTimeScale at 0, the end glide would wait on it forever.
    return engine::Time::timeScale() == 0 && written_ != 0;
}

engine::Routine SlowMoManager::GradualTimeScaleChange(float start, float end, float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        if (!TimeStoppedByOthers()) {
            elapsed += engine::Time::unscaledDeltaTime();
            // Halfway from 1 to 0.2 the scale is 0.6 and the step 0.012 s. The clamp catches a
            // last frame that overshoots the duration.
            SetClock(start + (end - start) * engine::Mathf::Clamp01(elapsed / duration));
        }
        co_await engine::NextFrame{};
    }
    // A stop that came in the last frame still stands.
    while (TimeStoppedByOthers())
        co_await engine::NextFrame{};
    // Writing the end value itself makes a return to 1 exact, which clears clockTouched_. It is
    // also the one write made when the duration is 0.
    SetClock(end);
}

engine::Routine SlowMoManager::GradualPostProcessWeightChange(float startWeight, float endWeight,
                                                              float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        if (!TimeStoppedByOthers()) {
            elapsed += engine::Time::unscaledDeltaTime();
            if (postProcessVolume)
                postProcessVolume->weight =
                    startWeight + (endWeight - startWeight) * engine::Mathf::Clamp01(elapsed / duration);
        }
        co_await engine::NextFrame{};
    }
    // The weight is no clock, so unlike the time scale it may settle while time is stopped.
    if (postProcessVolume) postProcessVolume->weight = endWeight;
}
