/*
 * Turns the race controller's pause events into the visible menu, the sound pause and the time
 * scale. The resume, restart and main-menu hooks change none of these themselves: they call the
 * controller, and the menu closes only when its resumed event comes back. The options hook is
 * local and just swaps two objects.
 */
#include "game/race/KX_UIOptionsHandler.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/AdsPluginScript.h"
#include "game/race/KX_GamePlayHandler.h"

namespace {
// Skips an empty reference, so a scene may leave out any of the menu's objects.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

KX_UIOptionsHandler::KX_UIOptionsHandler() {
    RegisterMethod("ResumeGame", [this] { ResumeGame(); });
    RegisterMethod("RestartGame", [this] { RestartGame(); });
    RegisterMethod("MainMenu", [this] { MainMenu(); });
    // The only hook with an argument: the caller's value is read as a bool, true to open the
    // options.
    RegisterMethod("OptionsMenu",
                   [this](const engine::MethodArg& arg) { OptionsMenu(engine::ArgAs<bool>(arg)); });
}

void KX_UIOptionsHandler::OnEnable() {
    KX_GamePlayHandler::OnPaused.Add(this, &KX_UIOptionsHandler::KX_GamePlayHandler_OnPaused);
    KX_GamePlayHandler::OnResumed.Add(this, &KX_UIOptionsHandler::KX_GamePlayHandler_OnResumed);
}

void KX_UIOptionsHandler::OnDisable() {
    KX_GamePlayHandler::OnPaused.Remove(this, &KX_UIOptionsHandler::KX_GamePlayHandler_OnPaused);
    KX_GamePlayHandler::OnResumed.Remove(this, &KX_UIOptionsHandler::KX_GamePlayHandler_OnResumed);
}

void KX_UIOptionsHandler::KX_GamePlayHandler_OnPaused() {
    SetActive(pausedMenu, true);
    SetActive(pausedButtons, true);
    engine::AudioListener::SetPause(true);
    engine::Time::SetTimeScale(0);
}

void KX_UIOptionsHandler::KX_GamePlayHandler_OnResumed() {
    SetActive(pausedMenu, false);
    SetActive(pausedButtons, false);
    engine::AudioListener::SetPause(false);
    // Sets a scale of 1 whatever it was before the pause, so a slow-motion scale would not survive
    // pausing.
    engine::Time::SetTimeScale(1);
}

void KX_UIOptionsHandler::ResumeGame() {
    if (KX_GamePlayHandler* race = KX_GamePlayHandler::Instance()) race->Paused();
}

void KX_UIOptionsHandler::RestartGame() {
    // Requested before the reload begins. With no ad facade the restart goes ahead without it.
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
    if (KX_GamePlayHandler* race = KX_GamePlayHandler::Instance()) race->RestartGame();
}

void KX_UIOptionsHandler::MainMenu() {
    if (KX_GamePlayHandler* race = KX_GamePlayHandler::Instance()) race->MainMenu();
}

void KX_UIOptionsHandler::OptionsMenu(bool state) {
    SetActive(optionsMenu, state);
    // The buttons are the inverse of the options, so the two are not shown together; pausedMenu is
    // left as it is.
    SetActive(pausedButtons, !state);
}
