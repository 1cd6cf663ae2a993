/*
 * Needs two events in order: the player's death picks the reason object and puts it first in
 * gameObjectArray, then the end of the failure banner opens the popup with that array. Both
 * subscriptions last from Awake to OnDestroy, so disabling the popup in between does not lose
 * them.
 */
#include "game/race/LevelFailedUI.h"

#include "engine/ui/Button.h"
#include "game/ads/AdsPluginScript.h"
#include "game/race/KX_UIGameOverPanel.h"

void LevelFailedUI::Awake() {
    if (restartButton) restartButton->onClick.AddListener(this, [this] { Restart(); });
    if (homeButton) homeButton->onClick.AddListener(this, [this] { Home(); });
    KX_PlayerHandler::OnPlayerDied.Add(this, &LevelFailedUI::KX_PlayerHandler_OnPlayerDied);
    if (KX_UIGameOverPanel* panel = KX_UIGameOverPanel::Instance()) {
        // Keeps the very panel that was subscribed to, so OnDestroy unsubscribes from that one, or
        // skips the step if it has already been destroyed.
        panel_ = engine::Ref<KX_UIGameOverPanel>(panel);
        panel->OnLevelFailedAnimationFinished.Add(
            this, &LevelFailedUI::GameOverPanel_OnLevelFailedAnimationFinished);
    }
}

void LevelFailedUI::OnDestroy() {
    KX_PlayerHandler::OnPlayerDied.Remove(this, &LevelFailedUI::KX_PlayerHandler_OnPlayerDied);
    if (panel_)
        panel_->OnLevelFailedAnimationFinished.Remove(
            this, &LevelFailedUI::GameOverPanel_OnLevelFailedAnimationFinished);
}

void LevelFailedUI::KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler*, KX_PlayerHandler::Scores,
                                                  KX_PlayerHandler::LevelFailedReason reason) {
    engine::Ref<engine::GameObject> shown;
    if (reason == KX_PlayerHandler::LevelFailedReason::CRASHED) shown = crashedReasonUI;
    if (reason == KX_PlayerHandler::LevelFailedReason::TIMEOUT) shown = timeOutReasonUI;
    // Any other reason, or a reason without an object, leaves the array unchanged.
    if (!shown) return;
    // Slot 0 is overwritten, not inserted: with entries A, B, C a crash gives crashedReasonUI, B,
    // C. The length stays the same, and a later reason replaces the earlier one.
    if (gameObjectArray.empty())
        gameObjectArray.push_back(shown);
    else
        gameObjectArray[0] = shown;
}

void LevelFailedUI::GameOverPanel_OnLevelFailedAnimationFinished() {
    Open();
}

void LevelFailedUI::Restart() {
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
    // The same race again: by night or in the rain too, not the day race.
    engine::SceneTransition::LoadScene(engine::SceneManager::GetActiveScene().buildIndex(),
                                       transitionSettings);
}

void LevelFailedUI::Home() {
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
    // Index 0 is the menu scene, so the build order must keep it first.
    engine::SceneTransition::LoadScene(0, transitionSettings);
}
