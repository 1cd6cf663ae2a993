/*
 * Opens the menu on the level map when a saved request asks for it, and passes the car view's back
 * button on as OnFadeIn. Start reads the request and runs the coroutine, which covers the screen,
 * queues the panels and fades the cover away.
 */
#include "game/menus/MainMenuCanvas.h"

#include "game/foundation/FadeUI.h"
#include "game/foundation/UserData.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuUI.h"

MainMenuCanvas::MainMenuCanvas() {
    RegisterMethod("PlayFadeOutAnim", [this] { PlayFadeOutAnim(); });
    RegisterMethod("GoToLevelSelection", [this] { StartCoroutine(GoToLevelSelection()); });
}

void MainMenuCanvas::Awake() {
    if (carViewBackButton) carViewBackButton->onClick.AddListener(this, [this] { OnFadeIn.Invoke(); });
}

void MainMenuCanvas::Start() {
    if (!UserData::GoToLevelSelection()) return;
    StartCoroutine(GoToLevelSelection());
    // Cleared even when the coroutine leaves early, so one request never carries over to a later
    // menu start.
    UserData::SetGoToLevelSelection(false);
}

engine::Routine MainMenuCanvas::GoToLevelSelection() {
    if (UserData::TutorialComplete() < 3) co_return;
    FadeUI* fade = FadeUI::Instance();
    if (fade) fade->FadeInInstant();
    co_await engine::NextFrame{};
    if (fade) fade->FadeOut(3).Forget();
    // The mode panel goes in a frame before the map, so that Back from the map lands on it.
    if (mainMenu && gameType) mainMenu->AddQueue(gameType.get());
    co_await engine::NextFrame{};
    if (mainMenu && levelSelection) mainMenu->AddQueue(levelSelection.get());
}

void MainMenuCanvas::PlayFadeOutAnim() {
    OnFadeOut.Invoke();
}
