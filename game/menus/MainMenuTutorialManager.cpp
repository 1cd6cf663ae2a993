#include "game/menus/MainMenuTutorialManager.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/BlackImageUI.h"
#include "game/race/TutorialStep.h"
#include "game/race/TutorialSubStep.h"

namespace {
#ifdef NDEBUG
constexpr bool kTestSwitches = false;
#else
constexpr bool kTestSwitches = true;
#endif
}  // namespace

MainMenuTutorialManager::MainMenuTutorialManager() {
    RegisterMethod("WaitForBuy", [this] { WaitForBuy(); });
    RegisterMethod("OpeningCutSceneFinished", [this] { OpeningCutSceneFinished(); });
    RegisterMethod("CompleteCarPurchaseStage", [this] { CompleteCarPurchaseStage(); });
}

MainMenuTutorialManager::Route MainMenuTutorialManager::RouteFor(int index) {
    if (index <= 1) return Route::Race;
    if (index == 2) return Route::CarPurchase;
    return Route::Menu;
}

void MainMenuTutorialManager::Start() {
    if (kTestSwitches && giveMoreCash) KX_API::AddCurrency(kTestCash);
    if (kTestSwitches && !enableTutorial) {
        KX_API::AddCurrency(kTestSetUpCash);
        UserData::SetTutorialComplete(tutorialTestKey);
        HideCover();  // a test set-up still gets a usable menu
        return;
    }
    if (kTestSwitches && tutorialTestKey < 0) return;
    if (kTestSwitches && tutorialTestKey > 0) UserData::SetTutorialComplete(tutorialTestKey);

    int index = UserData::TutorialComplete();
    if (engine::Prefs::KindOf(SaveKeys::kTutorialComplete) != engine::PrefKind::None &&
        engine::Prefs::KindOf(SaveKeys::kTutorialComplete) != engine::PrefKind::Int) {
        engine::Log::Error("The saved tutorial stage is not a number; the tutorial starts again");
        index = -1;
    }
    if (index < 0) {
        // The race runs a tutorial only for 0 and 1: anything lower would come straight back here.
        engine::Log::Warning("Saved tutorial stage {0} is out of range; the tutorial starts again", index);
        index = 0;
        UserData::SetTutorialComplete(0);
    }
    HandleTutorialProgress(index);
}

void MainMenuTutorialManager::HandleTutorialProgress(int index) {
    if (routed_) return;
    routed_ = true;
    switch (RouteFor(index)) {
        case Route::Race:
            engine::Log::Info("Starting or resuming the tutorial.");
            engine::SceneTransition::LoadScene(kRaceScene, transitionSettings);
            break;  // the cover stays up until the race scene is there
        case Route::CarPurchase:
            HideCover();
            OnTutorialCarSelectionStart.Invoke();
            engine::Log::Info("Tutorial complete. Proceeding to car selection.");
            break;
        case Route::Menu:
            HideCover();
            engine::Log::Warning("Unknown tutorial status.");
            break;
    }
}

void MainMenuTutorialManager::HideCover() {
    if (blackImageUI) blackImageUI->Hide();
}

void MainMenuTutorialManager::OpeningCutSceneFinished() {
    if (carPurchaseTutorialStep) carPurchaseTutorialStep->StartTutorialStep().Forget();
}

void MainMenuTutorialManager::WaitForBuy() {
    // Purchases outside the guided one (later visits, or before the step reaches it) are not part
    // of the tutorial: its completion actions must not run again.
    TutorialStep* step = carPurchaseTutorialStep.get();
    if (!step || !waitForBuy || step->current() != waitForBuy.get()) return;
    waitForBuy->MarkComplete();
}

void MainMenuTutorialManager::CompleteCarPurchaseStage() {
    if (UserData::TutorialComplete() != kCarPurchaseStage) return;
    UserData::SetTutorialComplete(kCarPurchaseStage + 1);
    engine::Prefs::Save();  // with the purchase, before the closing word
    engine::Log::Info("The guided car purchase is done.");
}
