/*
 * Keeps the remaining time in timeLeft, which Update lowers, AddTime raises and LateUpdate prints.
 * Update does its work only while startTimer is set and Counts accepts the race, and it clears
 * startTimer on reaching zero so that the ending runs once. soundPlayed holds the warning to one
 * start until something re-arms it.
 */
#include "game/race/TimeLeftUI.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/race/CheckPoint.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/RaceText.h"

TimeLeftUI::TimeLeftUI() {
    RegisterMethod("StartTimer", [this] { StartTimer(); });
    RegisterMethod("StopTimer", [this] { StopTimer(); });
}

void TimeLeftUI::Awake() {
    if (timeLeftText) {
        if (engine::GameObject* parent = timeLeftText->gameObject()->parentObject())
            timeAttackImage = engine::Ref<engine::Image>(parent->GetComponentInParent<engine::Image>());
        timeLeftText->color = defaultColor;
    }
    CheckPoint::OnTimerAddRequest.Add(this, &TimeLeftUI::AddTime);
    KX_PlayerHandler::OnPlayerDied.Add(this, &TimeLeftUI::StopTimerSound);
}

void TimeLeftUI::OnDestroy() {
    CheckPoint::OnTimerAddRequest.Remove(this, &TimeLeftUI::AddTime);
    KX_PlayerHandler::OnPlayerDied.Remove(this, &TimeLeftUI::StopTimerSound);
}

void TimeLeftUI::Start() {
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    // Outside a career level timeLeft keeps the value it was set up with.
    if (race && race->isCareer && race->theLevel) timeLeft = race->theLevel->levelTime;
    if (GameData::SelectedGameMode() == GameData::GameMode::PVP) gameObject()->SetActive(false);
}

void TimeLeftUI::AddTime(float seconds) {
    timeLeft += seconds;
    // Exactly 10 s still counts as warning time, as in Update. With 4 s left, a bonus of 5 gives 9
    // and the warning plays on; a bonus of 7 gives 11 and stops it.
    if (timeLeft > kWarningTime) {
        if (audioSource) audioSource->Stop();
        soundPlayed = false;
    }
}

// The race is over: the warning stops, and so does the timer, so that a trial drive's running out
// cannot load the menu over the results.
void TimeLeftUI::StopTimerSound(KX_PlayerHandler*, KX_PlayerHandler::Scores,
                                KX_PlayerHandler::LevelFailedReason) {
    if (audioSource) audioSource->Stop();
    soundPlayed = false;
    startTimer = false;
}

bool TimeLeftUI::Counts() const {
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    // A career race counts down whatever its mode is.
    return race && (race->mode == KX_GamePlayHandler::Mode::TimeAttack || race->isCareer);
}

engine::Color TimeLeftUI::ColorFor(float seconds) const {
    // t runs from 0 at 10 s to 1 at zero, and each half of it covers one blend: 7.5 s gives 0.25,
    // halfway from default to orange, and 2.5 s gives 0.75, halfway from orange to red. Both
    // blends give pure orange at 5 s, so the colour does not jump. The 5 below is half of
    // kWarningTime and has to change with it.
    const float t = std::clamp((kWarningTime - seconds) / kWarningTime, 0.0f, 1.0f);
    if (seconds > 5) return engine::Color::Lerp(defaultColor, orangeColor, std::clamp(2 * t, 0.0f, 1.0f));
    return engine::Color::Lerp(orangeColor, redColor, std::clamp(2 * t - 1, 0.0f, 1.0f));
}

void TimeLeftUI::Update() {
    if (!startTimer || !KX_GamePlayHandler::Instance() || !Counts()) return;
    timeLeft -= engine::Time::deltaTime();
    if (timeLeft <= 0) {
        // Held at zero so that the label does not print a negative time.
        timeLeft = 0;
        startTimer = false;
        if (UserData::TryNow()) {
            engine::SceneManager::LoadScene(0);
            // The scene is being left, so neither the failure nor the warning should follow.
            return;
        }
        if (KX_PlayerHandler* car = KX_PlayerHandler::Instance())
            car->GameFailed(KX_PlayerHandler::LevelFailedReason::TIMEOUT);
    }
    if (timeLeft <= kWarningTime && !soundPlayed) {
        soundPlayed = true;
        if (audioSource) {
            audioSource->volume = 1;  // the "Effects" bus carries the player's volume
            audioSource->Play();
        }
    }
    if (timeLeftText) timeLeftText->color = ColorFor(timeLeft);
}

void TimeLeftUI::LateUpdate() {
    if (!KX_GamePlayHandler::Instance()) return;
    if (timeAttackImage) {
        const bool show = Counts();
        // The object is switched only when its state differs from the wanted one.
        if (timeAttackImage->gameObject()->activeSelf() != show)
            timeAttackImage->gameObject()->SetActive(show);
    }
    // Printed whether or not the timer runs, so the full time already shows before the start.
    timeLeftLabel_.Show(timeLeftText.get(), timeLeft, 1);
}
