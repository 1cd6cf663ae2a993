/*
 * Turns the opening timeline into start and finish notifications. The timeline calls the two
 * registered signal methods by name, and each raises a code event followed by the matching scene
 * action list.
 */
#include "game/menus/MainMenuCutSceneManager.h"

#include "engine/core/Log.h"

MainMenuCutSceneManager::MainMenuCutSceneManager() {
    RegisterMethod("PlayOpeningCutScene", [this] { PlayOpeningCutScene(); });
    RegisterMethod("OnOpeningCutSceneStart", [this] { OnOpeningCutSceneStart(); });
    RegisterMethod("OnOpeningCutSceneClosed", [this] { OnOpeningCutSceneClosed(); });
}

void MainMenuCutSceneManager::Awake() {
    if (!playableDirector) playableDirector = GetComponent<engine::Director>();
}

void MainMenuCutSceneManager::PlayOpeningCutScene() {
    engine::Director* director = playableDirector.get();
    // A director without an asset counts as no timeline: playing it would send no signals, and
    // listeners would wait for good. Start is still raised before finish, as in a real run.
    if (!director || !director->playableAsset) {
        engine::Log::Warning("The opening cut scene has no timeline; the menu goes on without it");
        OnOpeningCutSceneStart();
        OnOpeningCutSceneClosed();
        return;
    }
    director->Play();
}

void MainMenuCutSceneManager::OnOpeningCutSceneStart() {
    OnOpeningCutSceneStartAction.Invoke();
    OnOpeningCutSceneStartEvent.Invoke();
}

void MainMenuCutSceneManager::OnOpeningCutSceneClosed() {
    // This event is static and reaches listeners that hold no reference to the manager; the action
    // list below belongs to this object.
    OnOpeningCutSceneFinishAction.Invoke();
    OnOpeningCutSceneFinishEvent.Invoke();
}
