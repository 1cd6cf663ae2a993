/*
 * Reads the saved tutorial index at two moments: Awake uses it to select the tutorial car, and
 * Start to launch the matching step. Completion of the last entry in tutorialSteps clears
 * inTutorial_ and selects kDefaultCarIndex. The time, progress and audio methods are also
 * registered by name and work independently of the step that is running.
 */
#include "game/race/TutorialManager.h"

#include "engine/storage/Prefs.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/race/TutorialStep.h"

TutorialManager::TutorialManager() {
    // The fallback for the argument is true, so a call without a usable value pauses.
    RegisterMethod("ToggleTimeScale",
                   [this](const engine::MethodArg& arg) { ToggleTimeScale(engine::ArgAs<bool>(arg, true)); });
    RegisterMethod("IncreaseTutorial", [this] { IncreaseTutorial(); });
    RegisterMethod("ToggleAudio", [this] { ToggleAudio(); });
    RegisterMethod("EnableAudio", [this] { EnableAudio(); });
    RegisterMethod("DisableAudio", [this] { DisableAudio(); });
}

void TutorialManager::Awake() {
    // Before the race controller spawns the car, so the tutorial races spawn the tutorial car.
    const int index = UserData::TutorialComplete();
    if (index == 0 || index == 1) GameData::SetSelectedPlayerCarIndex(kTutorialCarIndex);
    // Calling back() on an empty vector is undefined, so emptiness is tested first.
    if (tutorialSteps.empty() || !tutorialSteps.back()) return;
    lastStep_ = tutorialSteps.back();
    lastToken_ = lastStep_->OnTutorialStepComplete.Add(this, [this] { LastStepComplete(); });
}

void TutorialManager::OnDestroy() {
    // The step subscribed to is kept in lastStep_, so the token goes back to that same step even
    // if the list has changed since.
    if (lastStep_) lastStep_->OnTutorialStepComplete.Remove(lastToken_);
    lastStep_ = {};
}

void TutorialManager::Start() {
    currentTutorialStepIndex_ = UserData::TutorialComplete();
    const int index = currentTutorialStepIndex_;
    const int count = static_cast<int>(tutorialSteps.size());
    if (index < 0 || index >= count) {
        inTutorial_ = false;
        engine::Log::Warning("Invalid tutorial step index or out of bounds.");
        return;
    }
    // The list may hold further entries, but from index 2 on no step is started here and
    // inTutorial_ stays false.
    if (index > 1) return;
    if (!tutorialSteps[index]) {
        engine::Log::Error("TutorialManager: tutorial step {0} is not assigned; the race runs without it",
                           index);
        return;
    }
    // Set before the step starts, because a last step without sub-steps may finish within the
    // call; setting it afterwards would undo the clearing in LastStepComplete.
    inTutorial_ = true;
    tutorialSteps[index]->StartTutorialStep().Forget();
}

void TutorialManager::LastStepComplete() {
    inTutorial_ = false;
    GameData::SetSelectedPlayerCarIndex(kDefaultCarIndex);
}

void TutorialManager::ToggleTimeScale(bool paused) {
    if (glide_.running()) StopCoroutine(glide_);
    glide_ = StartCoroutine(Glide(paused ? 0.0f : 1.0f));
}

engine::Routine TutorialManager::Glide(float target) {
    // Starting from the present scale lets a replaced glide turn round without a jump: interrupted
    // at 0.4 and sent to 1, it passes 0.7 halfway.
    const float start = engine::Time::timeScale();
    float elapsed = 0;
    while (elapsed < kGlideSeconds) {
        co_await engine::NextFrame{};
        // Scaled time would shrink along with the glide to 0, and the loop might not reach its
        // end.
        elapsed += engine::Time::unscaledDeltaTime();
        engine::Time::SetTimeScale(start +
                                   (target - start) * std::clamp(elapsed / kGlideSeconds, 0.0f, 1.0f));
    }
    engine::Time::SetTimeScale(target);
}

// Changes only the saved index; currentTutorialStepIndex_ keeps the value this race started with.
void TutorialManager::IncreaseTutorial() {
    UserData::SetTutorialComplete(UserData::TutorialComplete() + 1);
    // On disk before the next scene is asked for: a game closed on the way there goes on from the
    // stage just finished, not the race before it.
    engine::Prefs::Save();
}

void TutorialManager::SetAudio(bool on) {
    isAudioOn_ = on;
    engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    engine::Log::Info("Audio is now {0}", on ? "On" : "Off");
}

void TutorialManager::ToggleAudio() {
    // Flips the remembered flag, not the listener's actual volume, so a volume set elsewhere goes
    // unnoticed.
    SetAudio(!isAudioOn_);
}
void TutorialManager::EnableAudio() {
    SetAudio(true);
}
void TutorialManager::DisableAudio() {
    SetAudio(false);
}
