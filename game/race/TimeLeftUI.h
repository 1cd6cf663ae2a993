// The race timer of career and time-attack races: counts down on game time once started, plays a
// warning from 10 s left, turns from white through orange to red, takes checkpoint bonuses, and at
// zero fails the race (a trial drive goes back to the menu instead). Duels have no timer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/RaceText.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

class TimeLeftUI : public engine::Behaviour {
public:
    static constexpr float kWarningTime = 10;  // seconds left from which the warning plays

    engine::Ref<engine::Text> timeLeftText;  // scene data
    engine::Ref<engine::Image> timeAttackImage;
    bool startTimer = false;
    float timeLeft = 10;
    engine::Ref<engine::AudioSource> audioSource;  // scene data: the warning sound
    bool soundPlayed = false;
    engine::Color defaultColor{1, 1, 1, 1};
    engine::Color orangeColor{1, 0.65f, 0, 1};
    engine::Color redColor{1, 0, 0, 1};

    TimeLeftUI();

    void StartTimer() { startTimer = true; }
    void StopTimer() { startTimer = false; }
    float GetTimeLeft() const { return timeLeft; }
    // A checkpoint's bonus; lifting the time above 10 s stops and re-arms the warning.
    void AddTime(float seconds);
    // The race-over handler: stops the warning and re-arms it.
    void StopTimerSound(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                        KX_PlayerHandler::LevelFailedReason reason);

    // The text colour for `seconds` left.
    engine::Color ColorFor(float seconds) const;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool Counts() const;
    RaceText::Label timeLeftLabel_;
};
