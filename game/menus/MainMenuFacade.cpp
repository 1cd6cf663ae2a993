/*
 * Connects the menu's panels in Awake and runs the flows between them. A career start goes from
 * the play button, through a warning on hard levels, to StartLevel, and reaches the loading screen
 * once the fuel event arrives. A duel goes from a card, which stores its fee and mode as pending,
 * to the confirmation, which takes the payment. careerStarting_ and duelStarting_ each block a
 * second start of their own kind and are not reset here, so they hold for as long as this object
 * lives.
 */
#include "game/menus/MainMenuFacade.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AdsPluginScript.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/ConfirmationUI.h"
#include "game/menus/DifficultyUI.h"
#include "game/menus/FuelUI.h"
#include "game/menus/InteractivityBlockerUI.h"
#include "game/menus/LevelButtonsUI.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuTutorialManager.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MatchMakingUI.h"
#include "game/menus/PVPSingleButtonUI.h"
#include "game/menus/PlaySectionUI.h"
#include "game/menus/TopBarUI.h"
#include "game/menus/WarningUI.h"

namespace {
void Play(const char* sound) {
    engine::AudioManager::Play(sound, 1, 1);
}
// Works through a CanvasGroup on the same object and does nothing without one. The object stays
// active, so its scripts go on running while it can't be seen.
void SetAlpha(engine::Component* c, float alpha) {
    if (!c) return;
    if (auto* group = c->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}
}  // namespace

MainMenuFacade::MainMenuFacade() {
    RegisterMethod("GoToGarage", [this] { GoToGarage(); });
    RegisterMethod("HandleResponseButtonClicked", [this] { HandleResponseButtonClicked(); });
    RegisterMethod("PlayOpeningCutScene", [this] { PlayOpeningCutScene(); });
    RegisterMethod("HideMainMenuUI", [this] { HideMainMenuUI(); });
    RegisterMethod("HideTopBarUI", [this] { HideTopBarUI(); });
    RegisterMethod("LoadGameScene", [this] { LoadGameScene(); });
    RegisterMethod("GameType_OnCareerButtonClicked", [this] { GameType_OnCareerButtonClicked(); });
}

void MainMenuFacade::Awake() {
    Singleton<MainMenuFacade>::Awake();
    if (mainMenuTutorialManager)
        tutorialStart_ = mainMenuTutorialManager->OnTutorialCarSelectionStart.Add(
            this, [this] { MainMenuTutorialManager_OnTutorialCarSelectionStart(); });
    // This event is static, as are the warning and duel card events below, and can outlive the
    // menu scene. The token is kept so that OnDestroy can take the handler out before its captured
    // this goes stale.
    play_ = PlaySectionUI::OnPlayLevelButtonClicked.Add(this,
                                                        [this] { PlaySectionUI_OnPlayLevelButtonClicked(); });
    // The level buttons are set up again whenever the map panel raises its start, not just once
    // per menu.
    if (levelSelection)
        levelSelection->OnStartPanel.AddListener(this, [this] {
            if (levelButtonsUI) levelButtonsUI->Initialize();
        });
    if (levelButtonsUI) {
        blockOn_ = levelButtonsUI->OnInteractivityBlockerOnRequest.Add(this, [this] {
            if (interactivityBlockerUI) interactivityBlockerUI->Show();
        });
        blockOff_ = levelButtonsUI->OnInteractivityBlockerOffRequest.Add(this, [this] {
            if (interactivityBlockerUI) interactivityBlockerUI->Hide();
        });
    }
    // Yes leads straight to StartLevel and not back through the play handler, where the difficulty
    // is still Hard and would only raise the warning again.
    warningYes_ = WarningUI::OnYesButtonClicked.Add(this, [this] { StartLevel(); });
    duelCard_ = PVPSingleButtonUI::OnPVPSingleButtonClicked.Add(
        this,
        [this](int fee, GameData::PVPMode mode) { PVPSingleButtonUI_OnPVPSingleButtonClicked(fee, mode); });
    if (confirmationUI)
        duelStart_ =
            confirmationUI->OnStartButtonClicked.Add(this, [this] { ConfirmationUI_OnStartButtonClicked(); });
}

void MainMenuFacade::OnDestroy() {
    if (mainMenuTutorialManager) mainMenuTutorialManager->OnTutorialCarSelectionStart.Remove(tutorialStart_);
    PlaySectionUI::OnPlayLevelButtonClicked.Remove(play_);
    WarningUI::OnYesButtonClicked.Remove(warningYes_);
    PVPSingleButtonUI::OnPVPSingleButtonClicked.Remove(duelCard_);
    if (confirmationUI) confirmationUI->OnStartButtonClicked.Remove(duelStart_);
    if (levelButtonsUI) {
        levelButtonsUI->OnInteractivityBlockerOnRequest.Remove(blockOn_);
        levelButtonsUI->OnInteractivityBlockerOffRequest.Remove(blockOff_);
    }
    if (fuelUI) {
        fuelUI->OnConsumedFuelAction.Remove(consumed_);
        fuelUI->OnConsumeFuelAction.Remove(consume_);
    }
}

void MainMenuFacade::Start() {
    StartCoroutine(FirstRun());
}

engine::Routine MainMenuFacade::FirstRun() {
    UserData::SetTryNow(false);
    if (!GameData::BringUserToPVPMode()) co_return;
    co_await engine::NextFrame{};
    if (mainMenuUI) {
        // AddQueue ignores null, so a menu without these panels gets through unharmed. The mode
        // panel goes in first, which puts it under the duel panel for Back.
        mainMenuUI->AddQueue(gameType.get());
        mainMenuUI->AddQueue(pVPModeUI.get());
    }
    // Cleared once the request has been handled, so the next menu start opens normally unless a
    // duel asks again.
    GameData::SetBringUserToPVPMode(false);
}

void MainMenuFacade::GoToGarage() {
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
    Play(kTransitionSound);
    if (mainMenuUI) mainMenuUI->AddQueue(carSelectionUI.get());
    OnGoToGarage.Invoke();
}

void MainMenuFacade::HandleResponseButtonClicked() {
    // The saved flag makes the gift a single one: the first press adds 35000, sets the flag to 1
    // and saves at once; later presses only open the garage.
    if (engine::Prefs::GetInt(SaveKeys::kCashGiven, 0) == 0) {
        KX_API::AddCurrency(kGiftCash);
        engine::Prefs::SetInt(SaveKeys::kCashGiven, 1);
        engine::Prefs::Save();
    }
    GoToGarage();
}

void MainMenuFacade::AddUI(engine::GameObject* object) {
    if (object) object->SetActive(true);
}

void MainMenuFacade::PlayOpeningCutScene() {
    // The hook is static and may be empty. Without it the tutorial is told that the scene has
    // finished, since the guided purchase starts from that call.
    if (playOpeningCutScene) {
        playOpeningCutScene();
        return;
    }
    // No opening timeline in this menu: it is over before it began.
    if (mainMenuTutorialManager) mainMenuTutorialManager->OpeningCutSceneFinished();
}

void MainMenuFacade::CarPurchaseFinished() {
    // Can be called for any purchase: WaitForBuy returns without effect unless the guided step is
    // waiting at that moment.
    if (mainMenuTutorialManager) mainMenuTutorialManager->WaitForBuy();
}

void MainMenuFacade::HideMainMenuUI() {
    SetAlpha(mainMenuUI.get(), 0);
}

void MainMenuFacade::HideTopBarUI() {
    SetAlpha(topBarUI.get(), 0);
}

void MainMenuFacade::LoadGameScene() {
    engine::SceneManager::LoadScene(kRaceScene);
}

void MainMenuFacade::GameType_OnCareerButtonClicked() {
    engine::Prefs::SetInt(SaveKeys::kGameType, 0);
    if (mainMenuUI) mainMenuUI->AddQueue(levelSelection.get());
}

void MainMenuFacade::MainMenuTutorialManager_OnTutorialCarSelectionStart() {
    if (topBarUI) topBarUI->SetUpTutorialUIOnly();
    HideMainMenuUI();
    PlayOpeningCutScene();
}

void MainMenuFacade::PlaySectionUI_OnPlayLevelButtonClicked() {
    if (careerStarting_) return;
    // A hard level only raises the request here. careerStarting_ stays false, so the player can
    // turn the warning down and press play again, or accept and reach StartLevel.
    if (DifficultyUI::currentDifficulty == Difficulty::Hard) {
        OnWarningUIOpenRequest.Invoke();
        return;
    }
    StartLevel();
}

// Reached from the play button and from the warning's yes, so the checks for a running start and
// for fuel sit here, where both paths meet them.
void MainMenuFacade::StartLevel() {
    // One career start at a time: a second press while the first hands over does nothing.
    if (careerStarting_) return;
    // Without fuel nothing starts: say why and leave the menu as it is.
    if (fuelUI && !fuelUI->CanConsume()) {
        std::string why = "You have no fuel left.";
        // The wait is added only when there is one to report: with 90 seconds left the text reads
        // "You have no fuel left. Next fuel in 90s."
        if (auto next = fuelUI->SecondsToNextFuel()) why += " Next fuel in " + std::to_string(*next) + "s.";
        engine::Log::Info("Career start refused: {0}", why);
        if (infoDisplayer) infoDisplayer->ShowInfo(kNoFuelTitle, why, KX_UIInfoDisplayer::InfoType::Info);
        OnCareerStartRefused.Invoke(why);
        return;
    }
    // Set only after the fuel check, so a refused start can be tried again. From here on, further
    // presses return at the top.
    careerStarting_ = true;
    GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
    if (mainMenuUI) mainMenuUI->SetCar();
    Play(kLevelStartSound);
    if (interactivityBlockerUI) interactivityBlockerUI->Show();
    // The car on show becomes the car to race. The menu does not load a scene of its own here: the
    // loading screen follows the fuel animation.
    if (selectLevelScene) selectLevelScene();
    if (fuelUI) fuelUI->ConsumeFuel();
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
    // Every career start adds one, not just the tutorial ones. From 3 it goes to 4, which RouteFor
    // still sends to the menu, so the count may keep growing.
    UserData::SetTutorialComplete(UserData::TutorialComplete() + 1);
    // With no fuel panel there is no consumed event to wait for, so the loading screen has to be
    // opened from here.
    if (!fuelUI) {
        GoToLoadingScreen();
        return;
    }
    // The subscription is made once, because a second consumed handler would ask for the loading
    // scene twice.
    if (!fuelSubscribed_) {
        fuelSubscribed_ = true;
        consumed_ = fuelUI->OnConsumedFuelAction.Add(this, [this] { FuelUI_OnConsumedFuelAction(); });
        consume_ = fuelUI->OnConsumeFuelAction.Add(this, [this] { FuelUI_OnConsumeFuelAction(); });
    }
}

void MainMenuFacade::FuelUI_OnConsumedFuelAction() {
    GoToLoadingScreen();
}

void MainMenuFacade::FuelUI_OnConsumeFuelAction() {
    if (interactivityBlockerUI) interactivityBlockerUI->Show();
}

// Career and duel starts share this exit; the game mode must be set before the call, as nothing is
// chosen here.
void MainMenuFacade::GoToLoadingScreen() {
    engine::SceneTransition::LoadScene(kLoadingScene, transitionSettings);
}

void MainMenuFacade::PVPSingleButtonUI_OnPVPSingleButtonClicked(int entryFee, GameData::PVPMode mode) {
    if (duelStarting_) return;
    // A card the cash does not cover opens nothing and leaves an open confirmation as it was.
    if (KX_API::GetCurrency() < entryFee) {
        engine::Log::Info("Duel card refused: ${0} is below the entry fee ${1}", KX_API::GetCurrency(),
                          entryFee);
        return;
    }
    // Fee and mode are stored together, so a newly accepted card replaces both, and the
    // confirmation pays for the card pressed last.
    pendingFee_ = entryFee;
    pendingMode_ = mode;
    if (!confirmationUI) return;
    confirmationUI->ShowStake(entryFee, mode);
    confirmationUI->Open();
}

void MainMenuFacade::ConfirmationUI_OnStartButtonClicked() {
    // The test is below zero, not zero, because -1 means no card is pending; a card with a fee of
    // 0 can still start.
    if (duelStarting_ || pendingFee_ < 0) return;
    const int fee = pendingFee_;
    // Emptied before the payment, so a second press finds -1 and can't pay again. It also means
    // that after a failed payment the card has to be pressed anew.
    pendingFee_ = -1;
    // The card's earlier cash check is not enough, as the balance can change while the popup is
    // open. Nothing about the duel is stored until this succeeds.
    if (!KX_API::ConsumeCurrency(fee)) {
        engine::Log::Warning("Duel not started: the entry fee ${0} could not be paid", fee);
        return;
    }
    duelStarting_ = true;
    GameData::SetEntryFeeAmount(fee);
    GameData::SetSelectedPVPMode(pendingMode_);
    // The duel is raced on the career road, whatever free race was chosen before.
    engine::Prefs::SetInt(SaveKeys::kGameType, 0);
    // With a match-making panel this handler stops after opening it, and neither sets the PVP mode
    // nor loads a scene. Without one, both happen right below.
    if (matchMakingUI) {
        matchMakingUI->Open(fee, pendingMode_);
        return;
    }
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);
    GoToLoadingScreen();
}
