// The tutorial of the race scene. The saved tutorial index picks the step: 0 is the first tutorial
// race, 1 the second; any other index is a normal race (a warning says so). The tutorial races use
// their own car, and the car the player picks comes back when the last step is done. Tutorial
// content calls the hooks below: time glides, the tutorial index, the sound.
//
// Not a scene-wide singleton and not kept across scene loads: the race root holds it.
#pragma once

#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TutorialStep;

class TutorialManager : public engine::Behaviour {
public:
    static constexpr int kTutorialCarIndex = 8;
    static constexpr int kDefaultCarIndex = 0;
    static constexpr float kGlideSeconds = 0.5f;

    // ---- scene data ----------------------------------------------------------------------------
    std::vector<engine::Ref<TutorialStep>> tutorialSteps;  // [0] first race, [1] second; the last ends it

    TutorialManager();

    bool InTutorial() const { return inTutorial_; }
    int currentTutorialStepIndex() const { return currentTutorialStepIndex_; }
    bool isAudioOn() const { return isAudioOn_; }

    // ---- hooks for tutorial content ------------------------------------------------------------
    // Glides the time scale to 0 (paused) or 1 over half a real second; a new glide replaces a
    // running one.
    void ToggleTimeScale(bool paused);
    // One more tutorial stage done (saved at once).
    void IncreaseTutorial();
    void ToggleAudio();
    void EnableAudio();
    void DisableAudio();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Glide(float target);
    void LastStepComplete();
    void SetAudio(bool on);

    bool inTutorial_ = false;
    int currentTutorialStepIndex_ = 0;
    bool isAudioOn_ = true;
    engine::RoutineHandle glide_;
    engine::Ref<TutorialStep> lastStep_;
    engine::EventToken lastToken_{};
};
