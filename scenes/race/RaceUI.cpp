/*
 * Assembles the race scene's screens in one pass: finds the race objects already in the scene, has
 * the raceui builders make the widgets, and stores both in a new GameSceneFacade. The steps feed
 * each other, so their order matters: the controls root carries HUD widgets, the cinema supplies
 * the duel intro's parent, and the steering buttons go to the cut scenes. The tutorial comes last,
 * when the facade's fields are set.
 */
#include "scenes/race/RaceUI.h"

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/FadeUI.h"
#include "game/race/CollectableSpawner.h"
#include "game/race/CountDownUI.h"
#include "game/race/CutSceneManager.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/GameModeHandler.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/GameplayUI.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_TrafficPooling.h"
#include "game/race/KX_UIGameOverPanel.h"
#include "game/race/LetterBoxUI.h"
#include "game/race/PVPFinishLine.h"
#include "game/race/PVPModeCutSceneManager.h"
#include "game/race/ProgressBarUI.h"
#include "game/race/ScreenshotToSprite.h"
#include "game/race/ShutterUI.h"
#include "game/race/TimeLeftUI.h"
#include "scenes/race/RaceTutorial.h"
#include "scenes/race/RaceUIBuilders.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

void BuildRaceUI(Scene& scene) {
    KX_GamePlayHandler* race = FindInScene<KX_GamePlayHandler>(scene);
    KX_TrafficPooling* traffic = FindInScene<KX_TrafficPooling>(scene);
    GameModeHandler* modes = FindInScene<GameModeHandler>(scene);
    CollectableSpawner* spawner = FindInScene<CollectableSpawner>(scene);
    PVPFinishLine* duelLine = FindInScene<PVPFinishLine>(scene);
    MobileControls* controls = FindInScene<MobileControls>(scene);
    if (!controls) controls = MobileControls::Create("MobileControls");
    // A missing race is only logged: the widgets are still built, and the null goes on to the HUD
    // and the facade.
    if (!race) Log::Error("BuildRaceUI: the scene has no race controller; the screens have no race to show");

    Canvas* hudCanvas = Canvas::Create("RaceCanvas", kHudOrder);
    // Made ahead of the HUD because BuildHud hangs the timer and the overtake counter under it, so
    // that hiding this one group hides them too.
    RectTransform* controlsRoot = BuildControlsRoot(hudCanvas->transform());
    const Hud hud = BuildHud(hudCanvas->transform(), controlsRoot, race);
    const Controls driving = BuildControls(controlsRoot, controls);
    const Cinema cinema = BuildCinema();
    // The duel's two markers are children of the finish line object; without that object both ends
    // stay null and the progress bars are built all the same.
    Transform* duelStart = duelLine ? duelLine->transform()->Find("DuelStart") : nullptr;
    Transform* duelFinish = duelLine ? duelLine->transform()->Find("DuelFinish") : nullptr;
    ProgressBarUI* progress = BuildDuelProgress(hudCanvas->transform(), duelStart, duelFinish);
    PVPModeCutSceneManager* duelIntro = BuildDuelIntro(cinema.letterBox->transform()->parent());

    Canvas* popupCanvas = Canvas::Create("PopupCanvas", kPopupOrder);
    BuildPause(popupCanvas->transform());
    KX_UIGameOverPanel* over = BuildResults(popupCanvas->transform());
    BuildDuelEnd(popupCanvas->transform());
    FadeUI* fade = BuildFade();
    CutSceneManager* cut = BuildCutScenes(driving.left, driving.right);

    auto* photographer = GameObject::Create("ScreenshotToSprite")->AddComponent<ScreenshotToSprite>();

    auto* root = GameObject::Create("GameSceneFacade")->AddComponent<GameSceneFacade>();
    root->gameplayUI = driving.gameplay;
    root->shutterUI = cinema.shutter;
    root->gameOverPanel = over;
    root->letterBoxUI = cinema.letterBox;
    root->timeLeftUI = hud.timer;
    root->countDownUI = cinema.countDown;
    root->fadeUI = fade;
    root->gamePlayHandler = race;
    root->cutSceneManager = cut;
    root->screenshotToSprite = photographer;
    root->trafficPooling = traffic;
    root->progressBarUI = progress;
    root->pVPModeCutSceneManager = duelIntro;
    root->gameModeHandler = modes;
    root->collectableSpawner = spawner;
    // Looked up only now, after the popup builders have run, so a results screen they made can be
    // found; with none, the tutorial gets a null Next button.
    FinalResultsUI* results = FindInScene<FinalResultsUI>(scene);
    BuildRaceTutorial(root, driving.gameplay, results ? results->nextButton.get() : nullptr);
}
