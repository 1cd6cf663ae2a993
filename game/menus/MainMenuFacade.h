// The menu scene's root: wires the menu's panels and drives the flows that cross them: the career
// start (fuel, interstitial, tutorial counter, the loading screen), opening the garage, the return
// to the duel panel after a duel and the one-time cash gift.
//
// Later screens plug in through the fields and hooks marked "once there is one": every one of them
// is checked before use, so the menu runs without them.
#pragma once

#include "engine/core/Event.h"
#include "engine/sdk/SceneTransition.h"
#include "game/foundation/BasePanel.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_UIInfoDisplayer.h"
#include "game/foundation/Singleton.h"

class MainMenuCanvas;
class MainMenuUI;
class HandlerUI;
class TopBarUI;
class FuelUI;
class InteractivityBlockerUI;
class LevelSelection;
class LevelButtonsUI;
class ConfirmationUI;
class MatchMakingUI;
class MainMenuTutorialManager;

class MainMenuFacade : public Singleton<MainMenuFacade> {
public:
    static constexpr const char* kTransitionSound = "Menu transition-16997e13-1145-4e80-a2e1-02867d7ba6b1";
    static constexpr const char* kLevelStartSound = "Level Start Sound-434496dd-cb55-4dea-808f-fe9817d89d68";
    static constexpr int kLoadingScene = 2;
    static constexpr int kRaceScene = 1;
    static constexpr int kGiftCash = 35000;
    static constexpr const char* kNoFuelTitle = "Out of fuel";

    engine::Event<> OnWarningUIOpenRequest;  // play pressed on a level rated hard
    engine::Event<> OnGoToGarage;            // the garage panel was pushed
    // Raised when a career start is refused for want of fuel (the text says why).
    engine::Event<const std::string&> OnCareerStartRefused;

    engine::Ref<MainMenuCanvas> mainMenuCanvas;
    engine::Ref<BasePanel> carSelectionUI;  // the garage panel, once there is one
    engine::Ref<MainMenuUI> mainMenuUI;
    engine::Ref<HandlerUI> handlerUI;
    engine::Ref<TopBarUI> topBarUI;
    engine::Ref<FuelUI> fuelUI;
    engine::Ref<InteractivityBlockerUI> interactivityBlockerUI;
    engine::Ref<LevelSelection> levelSelection;
    engine::Ref<BasePanel> gameType;  // the mode panel, once there is one
    engine::Ref<LevelButtonsUI> levelButtonsUI;
    engine::Ref<BasePanel> pVPModeUI;               // the duel panel, once there is one
    engine::Ref<KX_UIInfoDisplayer> infoDisplayer;  // says why a start was refused
    engine::Ref<ConfirmationUI> confirmationUI;     // the duel's fee popup, once there is one
    engine::Ref<MatchMakingUI> matchMakingUI;       // the show before a duel, once there is one
    engine::Ref<MainMenuTutorialManager> mainMenuTutorialManager;  // the tutorial gate
    engine::TransitionSettings transitionSettings;

    // The showroom's "race the car on show" of a career start (the garage fills it in).
    static inline std::function<void()> selectLevelScene;
    // The opening timeline of the tutorial's car purchase (the cut-scene manager fills it in).
    static inline std::function<void()> playOpeningCutScene;

    MainMenuFacade();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void GoToGarage();
    void HandleResponseButtonClicked();
    void AddUI(engine::GameObject* object);
    // Plays the opening timeline of the tutorial's car purchase; without one the purchase starts at
    // once.
    void PlayOpeningCutScene();
    // A car purchase is over (its cut scene ended, or it was bought where none plays): the tutorial's
    // guided purchase goes on.
    void CarPurchaseFinished();
    void HideMainMenuUI();
    void HideTopBarUI();
    void LoadGameScene();

    // The mode panel's career button: career races, then the level map.
    void GameType_OnCareerButtonClicked();
    // The tutorial's car purchase starts: only the cash stays on the top bar.
    void MainMenuTutorialManager_OnTutorialCarSelectionStart();
    // Play pressed on the level map.
    void PlaySectionUI_OnPlayLevelButtonClicked();
    void StartLevel();
    bool careerStarting() const { return careerStarting_; }
    // A duel card: with the cash for its fee, the confirmation opens for it.
    void PVPSingleButtonUI_OnPVPSingleButtonClicked(int entryFee, GameData::PVPMode mode);
    // The confirmation's start: pays the fee of the card it was opened for; only a paid duel starts.
    void ConfirmationUI_OnStartButtonClicked();
    bool duelStarting() const { return duelStarting_; }

private:
    engine::Routine FirstRun();
    void FuelUI_OnConsumedFuelAction();
    void FuelUI_OnConsumeFuelAction();
    void GoToLoadingScreen();

    engine::EventToken tutorialStart_ = 0, play_ = 0, warningYes_ = 0, blockOn_ = 0, blockOff_ = 0,
                       consumed_ = 0, consume_ = 0;
    bool careerStarting_ = false;
    engine::EventToken duelCard_ = 0, duelStart_ = 0;
    int pendingFee_ = -1;  // the fee of the card the confirmation is open for; -1 none
    GameData::PVPMode pendingMode_ = GameData::PVPMode::NONE;
    bool duelStarting_ = false;
    bool fuelSubscribed_ = false;
};
