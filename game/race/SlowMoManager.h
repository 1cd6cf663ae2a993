// Slow motion of the race. The slow-motion button's toggle starts or ends it: a sound, the start or
// end event (the race root slows the sound, the steering and the camera on it), then a glide of the
// time scale between 1 and slowMotionTimeScale over transitionDuration real seconds, the physics
// step kept at 0.02 s times the time scale, and a glide of the slow-motion look's weight in step.
//
// The clocks are the whole game's, so the manager gives them back: the race end and the finish end
// slow motion (the gauge is told too), a glide holds while something else has stopped time (a
// pause, the end-of-race freeze) instead of running the game behind it, and a manager that goes
// with its scene in the middle of slow motion leaves time scale 1 and the 0.02 s step behind.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/race/KX_PlayerHandler.h"

namespace engine {
class PostProcessVolume;
}

class SlowMoManager : public engine::Behaviour {
public:
    static constexpr const char* kStartSound = "SlowMoStart-d241a261-434f-4edc-bf44-56fa5e2ad292";
    static constexpr const char* kEndSound = "SlowMoEnd-4115f5ee-f480-4c0c-a5d8-a48a6b7a89fc";
    static constexpr float kBaseFixedStep = 0.02f;

    engine::Event<> OnSlowMoStart;
    engine::Event<> OnSlowMoEnd;

    float slowMotionTimeScale = 0.2f;
    float transitionDuration = 0.5f;  // real seconds
    bool isSlowMoActive = false;
    engine::Ref<engine::PostProcessVolume> postProcessVolume;  // scene data: the slow-motion look

    void ToggleSlowMotion();
    // Ends slow motion when it is on (the finish cut scene, the race end); nothing otherwise.
    void TurnOffSlowMO();

    engine::Routine GradualTimeScaleChange(float start, float end, float duration);
    engine::Routine GradualPostProcessWeightChange(float startWeight, float endWeight, float duration);
    bool gliding() const { return timeGlide_.running(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartSlowMo();
    void EndSlowMo();
    void SetClock(float scale);
    bool TimeStoppedByOthers() const;
    void SlowMoButtonUI_OnSlowMoToggled();
    void KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                                       KX_PlayerHandler::LevelFailedReason reason);

    engine::RoutineHandle timeGlide_, weightGlide_;
    bool clockTouched_ = false;  // the clocks hold a value of ours other than 1 / 0.02 s
    float written_ = 1;          // the time scale written last
};
