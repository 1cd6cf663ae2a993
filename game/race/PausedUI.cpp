/*
 * Ties the popup to two click events, its own resume button and the static pause event of
 * GameplayUI. Pause and Resume write fixed values, so calling either twice leaves time and audio
 * as one call does.
 */
#include "game/race/PausedUI.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/race/GameplayUI.h"

void PausedUI::Awake() {
    if (resumeButton) resumeButton->onClick.AddListener(this, [this] { Resume(); });
    GameplayUI::OnPauseButtonClicked.Add(this, &PausedUI::Pause);
}

void PausedUI::OnDestroy() {
    // The event is static and outlives this popup, so the pair added in Awake has to be taken off
    // here.
    GameplayUI::OnPauseButtonClicked.Remove(this, &PausedUI::Pause);
}

void PausedUI::Pause() {
    Open();
    engine::Time::SetTimeScale(0);
    engine::AudioListener::SetPause(true);
}

void PausedUI::Resume() {
    Close();
    engine::AudioListener::SetPause(false);
    engine::Time::SetTimeScale(1);
}
