/*
 * Joins the race scene's components by turning an event of one into calls on others. Start
 * launches the spawn and sets up the mode; in a career race the spawn event leads to the start cut
 * scene, then the countdown, then StartRaceAsync, while a duel goes through PVPStartSequence. At
 * the end GameOver leads to the finish cut scene, then FinishPhoto, then the player's own
 * GameOver. Scene references may be empty and are tested before use, and where a missing one would
 * stall this chain the next step is called directly.
 */
#include "game/race/GameSceneFacade.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "game/foundation/FadeUI.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/race/BoostMeterUI.h"
#include "game/race/BrokenGlassUI.h"
#include "game/race/CollectableSpawner.h"
#include "game/race/CountDownUI.h"
#include "game/race/CutSceneManager.h"
#include "game/race/GameModeHandler.h"
#include "game/race/GameplayUI.h"
#include "game/race/KX_CarCamera.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_TrafficPooling.h"
#include "game/race/KX_UIGameOverPanel.h"
#include "game/race/LetterBoxUI.h"
#include "game/race/NitroButtonUI.h"
#include "game/race/PVPModeCutSceneManager.h"
#include "game/race/ProgressBarUI.h"
#include "game/race/ScreenshotToSprite.h"
#include "game/race/ShutterUI.h"
#include "game/race/SlowMoManager.h"
#include "game/race/StartBoostUI.h"
#include "game/race/TheLevel.h"
#include "game/race/TimeLeftUI.h"
#include "game/race/TutorialManager.h"

// The tutorial step engine and the duel (intro cut scene, progress bar, pick-ups, mode set-up) are
// wired in here as they join the scene; each place below says what it takes.

GameSceneFacade::GameSceneFacade() {
    RegisterMethod("GameOver", [this] { GameOver(); });
    RegisterMethod("NextButton", [this] { NextButton().Forget(); });
    RegisterMethod("OnHomeButtonClickedAsync", [this] { OnHomeButtonClickedAsync().Forget(); });
    RegisterMethod("SetGlobalSpeed",
                   [this](const engine::MethodArg& arg) { SetGlobalSpeed(engine::ArgAs<float>(arg, 1)); });
    RegisterMethod("PlayShutterAnim", [this] { PlayShutterAnim(); });
}

void GameSceneFacade::Awake() {
    Singleton<GameSceneFacade>::Awake();
    // Done in Awake, ahead of Start, because Start launches the spawn whose event sets the career
    // race going.
    Subscribe(true);
}

void GameSceneFacade::OnDestroy() {
    Subscribe(false);
}

void GameSceneFacade::Subscribe(bool on) {
    // One helper serves both directions, so the same list of events is added and later removed. A
    // component whose reference is empty is skipped.
    auto hook = [on](auto& event, auto* target, auto method) {
        if (on)
            event.Add(target, method);
        else
            event.Remove(target, method);
    };
    if (CutSceneManager* cut = cutSceneManager.get()) {
        hook(cut->OnStartCutSceneStart, this, &GameSceneFacade::CutSceneManager_OnStartCutSceneStart);
        hook(cut->OnStartCutSceneEnd, this, &GameSceneFacade::CutSceneManager_OnStartCutSceneEnd);
        hook(cut->OnFinishCutSceneEnd, this, &GameSceneFacade::CutSceneManager_OnFinishCutSceneEnd);
        hook(cut->OnFinishCutSceneStart, this, &GameSceneFacade::CutSceneManager_OnFinishCutSceneStart);
    }
    if (SlowMoManager* slowMo = slowMoEffect.get()) {
        hook(slowMo->OnSlowMoStart, this, &GameSceneFacade::SlowMoEffect_OnSlowMoStart);
        hook(slowMo->OnSlowMoEnd, this, &GameSceneFacade::SlowMoEffect_OnSlowMoEnd);
    }
    if (NitroButtonUI* nitro = nitroButtonUI.get()) {
        hook(nitro->OnNitroStarted, this, &GameSceneFacade::NitroButtonUI_OnNitroStarted);
        hook(nitro->OnNitroFinished, this, &GameSceneFacade::NitroButtonUI_OnNitroFinished);
    }
    if (CountDownUI* count = countDownUI.get()) {
        hook(count->OnCountDownComplete, this, &GameSceneFacade::CountDownUI_OnCountDownComplete);
        hook(count->OnCountDownStart, this, &GameSceneFacade::CountDownUI_OnCountDownStart);
    }
    // These events belong to the class, not to a scene object, so they outlast this root; left
    // subscribed, they would call it after its destruction.
    hook(KX_PlayerHandler::OnCarHit, this, &GameSceneFacade::KX_PlayerHandler_OnCarHit);
    hook(KX_PlayerHandler::OnPlayerDied, this, &GameSceneFacade::KX_PlayerHandler_OnPlayerDied);
    hook(KX_PlayerHandler::OnLevelCompleteForTheFirstTime, this,
         &GameSceneFacade::KX_PlayerHandler_OnLevelCompleteForTheFirstTime);
    hook(KX_PlayerHandler::OnPlayerSpawned, this, &GameSceneFacade::KX_PlayerHandler_OnPlayerSpawned);
}

void GameSceneFacade::Start() {
    // Read before the car spawns: the start timeline and the countdown both go by this one reading.
    startTutorialIndex_ = UserData::TutorialComplete();
    if (KX_GamePlayHandler* race = gamePlayHandler.get()) {
        // The task is kept in a field as well as let run, because PVPStartSequence waits for this
        // same spawn later.
        spawnTask_ = race->SpawnCar();
        spawnTask_.Forget();
    } else {
        engine::Log::Error("GameSceneFacade: no race controller, so no car and no race");
    }
    switch (GameData::SelectedGameMode()) {
        case GameData::GameMode::CAREER:
            if (gameModeHandler) gameModeHandler->EnableCareerMode();
            break;
        case GameData::GameMode::PVP:
            if (gameModeHandler) gameModeHandler->EnablePVPMode();
            PVPStartSequence().Forget();
            break;
        // The car still spawns, but no start cut scene follows, since the spawn handler asks for
        // CAREER.
        case GameData::GameMode::NONE:
            break;
    }
}

// Prefers the race controller's car and falls back on the shared instance. The result can be null,
// before the spawn for example, so callers test it.
KX_PlayerHandler* GameSceneFacade::Player() const {
    if (KX_GamePlayHandler* race = gamePlayHandler.get(); race && race->playerCar)
        return race->playerCar.get();
    return KX_PlayerHandler::Instance();
}

bool GameSceneFacade::InTutorial() const {
    if (TutorialManager* tutorial = tutorialManager.get()) return tutorial->InTutorial();
    // A race scene without the tutorial engine goes by the saved index.
    const int index = UserData::TutorialComplete();
    return index == 0 || index == 1;
}

// ---- flow -------------------------------------------------------------------------------------

void GameSceneFacade::KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* car) {
    if (!car) return;
    // The progress bar and the cut-scene manager get the car in every mode and on every spawn; the
    // lines after them are for the first career spawn alone.
    if (progressBarUI) progressBarUI->SetPlayer(car->transform());
    // Must come before the trigger below, so that the cut scene already rides with the car when it
    // plays.
    if (CutSceneManager* cut = cutSceneManager.get()) cut->SetTargetGameObject(car->gameObject());
    if (GameData::SelectedGameMode() != GameData::GameMode::CAREER || startCutScenePlayed_) return;
    // Stays set for the life of the scene, so a later spawn passes on the new car without playing
    // the cut scene again.
    startCutScenePlayed_ = true;
    if (CutSceneManager* cut = cutSceneManager.get()) {
        if (startTutorialIndex_ != 0)
            cut->TriggerStartCutSceneSmall();
        else
            cut->TriggerStartCutSceneLong();
    } else {
        engine::Log::Error(
            "GameSceneFacade: no cut-scene manager; the race starts without its start cut scene");
        // No manager means no events, so both reactions are called here in their usual order; the
        // second one starts the countdown or the race.
        CutSceneManager_OnStartCutSceneStart();
        CutSceneManager_OnStartCutSceneEnd();
    }
}

void GameSceneFacade::CutSceneManager_OnStartCutSceneStart() {
    if (letterBoxUI) letterBoxUI->Show();
    if (gameplayUI) gameplayUI->Hide();
}

void GameSceneFacade::CutSceneManager_OnStartCutSceneEnd() {
    if (letterBoxUI) letterBoxUI->Close();
    // An index other than 0 goes through the countdown, or straight to StartRaceAsync when there
    // is no countdown to report its completion.
    if (startTutorialIndex_ != 0) {
        if (countDownUI)
            countDownUI->StartCountDown();
        else
            StartRaceAsync().Forget();
        return;
    }
    // The first tutorial race starts without a countdown.
    if (KX_GamePlayHandler* race = gamePlayHandler.get()) race->OnGameStart();
    if (gameplayUI) {
        gameplayUI->Show();
        gameplayUI->AccelerateCar();
    }
    if (timeLeftUI) timeLeftUI->StartTimer();
}

void GameSceneFacade::CountDownUI_OnCountDownStart() {
    KX_PlayerHandler* car = Player();
    // The car must not be driven while the count runs.
    if (car && car->carController) engine::VehicleSpawner::SetControl(car->carController.get(), false);
    // By now the duel's intro drive is over, since PVPStartSequence waits for the spawn before the
    // countdown can start; lining up earlier would use a position the player then leaves.
    if (car && gameModeHandler && GameData::SelectedGameMode() == GameData::GameMode::PVP)
        gameModeHandler->LineUpOpponent(*car->transform());
}

void GameSceneFacade::CountDownUI_OnCountDownComplete() {
    StartRaceAsync().Forget();
}

engine::Task<> GameSceneFacade::StartRaceAsync() {
    co_await engine::BindTo(this);
    // The race is started before the car is told to accelerate and before the timer runs, the same
    // order as in the first tutorial race.
    if (KX_GamePlayHandler* race = gamePlayHandler.get()) race->OnGameStart();
    if (gameplayUI) gameplayUI->AccelerateCar();
    if (timeLeftUI) timeLeftUI->StartTimer();
    if (GameData::SelectedGameMode() == GameData::GameMode::PVP) {
        if (progressBarUI) progressBarUI->Show();
        if (collectableSpawner) collectableSpawner->StartSpawningCollectables();
        if (startBoostUI) startBoostUI->Hide();
        // The meter is read once, at the moment the race starts: Green earns an immediate nitro,
        // any other state earns none.
        if (boostMeterUI && boostMeterUI->GetFillBarState() == BoostMeterUI::FillBarState::Green &&
            nitroButtonUI)
            nitroButtonUI->ActivateNitro();
        if (gameModeHandler) gameModeHandler->SetCarDistance();
        // In a duel the gameplay UI stays hidden through this delay although the cars are already
        // racing; a career race skips it and shows the UI at once.
        co_await engine::Delay(3000);
    }
    if (gameplayUI) gameplayUI->Show();
}

engine::Task<> GameSceneFacade::PVPStartSequence() {
    co_await engine::BindTo(this);
    if (gameplayUI) gameplayUI->Hide();
    co_await engine::Delay(250);
    // The intro is awaited, so the pedal and the countdown cannot appear while it plays.
    if (pVPModeCutSceneManager) co_await pVPModeCutSceneManager->StartCutScene();
    // The start must also wait for
    // the intro drive of the spawn: a countdown started before it would start a race whose car is
    // still hidden, and the car's return would stop that race again.
    if (spawnTask_.valid()) co_await spawnTask_;
    // The start pedal's first press starts the countdown.
    if (startBoostUI && countDownUI) {
        startBoostUI->Show();
        CountDownUI* count = countDownUI.get();
        // The pedal can be pressed after the countdown object is gone. The callback holds a plain
        // pointer, so it also holds a copy of the life token and checks that before touching the
        // pointer.
        startBoostUI->OnPedalPress([count, life = countDownUI->lifeToken()] {
            if (life->alive) count->StartCountDown();
        });
    } else if (countDownUI) {
        countDownUI->StartCountDown();
    } else {
        // Without a countdown the race starts immediately, and the pedal is not shown even if it
        // exists, because its press would have nothing to start.
        co_await StartRaceAsync();
    }
}

void GameSceneFacade::GameOver() {
    // Two guards cover two spans. This flag stops repeated calls during the finish cut scene and
    // the photo, when this flow has not yet called the car's own GameOver; the car's flag stops a
    // finish after the race ended some other way, such as a failure.
    if (finishStarted_) return;
    if (KX_PlayerHandler* car = Player(); car && car->gameOver) return;  // the race already ended
    // Set before the trigger, because without a finish animation the start and end reactions both
    // run inside that call.
    finishStarted_ = true;
    if (CutSceneManager* cut = cutSceneManager.get()) {
        cut->TriggerFinishCutScene();
    } else {
        engine::Log::Error(
            "GameSceneFacade: no cut-scene manager; the race ends without its finish cut scene");
        // The same order as the events would have: the start reaction clears the traffic and stops
        // the timer, then the end reaction takes the photo and ends the race.
        CutSceneManager_OnFinishCutSceneStart();
        CutSceneManager_OnFinishCutSceneEnd();
    }
}

void GameSceneFacade::CutSceneManager_OnFinishCutSceneStart() {
    // The scene's own reference wins, with the shared instance as the fallback; both may be empty.
    KX_TrafficPooling* traffic = trafficPooling ? trafficPooling.get() : KX_TrafficPooling::Instance();
    if (traffic) traffic->DestroyCars();
    if (slowMoEffect) slowMoEffect->TurnOffSlowMO();
    if (gameplayUI) gameplayUI->InitializeTutorial1UI();
    // The finish is reached: a timer running out during the cut scene must not fail the race.
    if (timeLeftUI) timeLeftUI->StopTimer();
}

void GameSceneFacade::CutSceneManager_OnFinishCutSceneEnd() {
    FinishPhoto().Forget();
}

engine::Task<> GameSceneFacade::FinishPhoto() {
    co_await engine::BindTo(this);
    // Taken while this object surely exists. After a failed wait the object may be destroyed, and
    // a local token can still be read where a member could not.
    const auto life = lifeToken();
    engine::AudioManager::Play(kShutterSound, 1, 1);
    // The picture is taken first and the white flash shown once it is: taken during the flash, the
    // photo would be a white page.
    bool answered = false;
    ScreenshotToSprite::SpritePtr sprite;
    if (ScreenshotToSprite* camera = screenshotToSprite.get()) {
        try {
            sprite = co_await camera->CaptureScreenshotAsync();
            answered = true;
        } catch (const std::exception& e) {
            if (!life->alive) throw;  // this root is gone with its scene: nothing more to do
            engine::Log::Error("Error capturing screenshot: {0}", e.what());
        }
    } else {
        answered = true;
    }
    // The flash plays whether or not the capture succeeded.
    PlayShutterAnim();
    if (answered) {
        if (sprite) {
            if (gameOverPanel) gameOverPanel->SetCaputureImage(sprite);
            engine::Log::Info("Screenshot captured and assigned to the Image component!");
        } else {
            engine::Log::Error("Failed to capture the screenshot.");
        }
    }
    // Reached after a failed photo too, so a missing picture cannot keep the race from ending. The
    // picture is handed to the panel before this call.
    if (KX_PlayerHandler* car = Player()) co_await car->GameOver();
}

void GameSceneFacade::KX_PlayerHandler_OnCarHit(int) {
    if (brokenGlassUI) brokenGlassUI->ShowBrokenGlassEffect();
}

void GameSceneFacade::KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler*, KX_PlayerHandler::Scores,
                                                    KX_PlayerHandler::LevelFailedReason) {
    KX_TrafficPooling* traffic = trafficPooling ? trafficPooling.get() : KX_TrafficPooling::Instance();
    if (traffic) traffic->DestroyCars();
}

void GameSceneFacade::KX_PlayerHandler_OnLevelCompleteForTheFirstTime() {
    KX_GamePlayHandler* race = gamePlayHandler.get();
    // The bonus needs a career race with a level and a timer; lacking any of these, the first
    // clear passes without one.
    if (!race || !race->isCareer || !race->theLevel || !timeLeftUI) return;
    TheLevel* level = race->theLevel.get();
    // Exact equality still earns the bonus: with a bonusTime of 20, 20.0 seconds left qualify and
    // 19.9 do not. After a finish cut scene the timer has already been stopped, so its length
    // costs the player nothing.
    if (timeLeftUI->timeLeft < static_cast<float>(level->bonusTime)) return;
    level->AddBonusGold();
    // Counts the bonuses earned, one per award, beginning at 0; the amount of gold is handled by
    // the level.
    engine::Prefs::SetInt(kBonusKey, engine::Prefs::GetInt(kBonusKey, 0) + 1);
    if (gameOverPanel && gameOverPanel->gold_txt)
        gameOverPanel->gold_txt->text = std::to_string(level->bonusGold);
}

// ---- slow motion ------------------------------------------------------------------------------

void GameSceneFacade::SlowMoEffect_OnSlowMoStart() {
    // Each change made here has its counterpart in SlowMoEffect_OnSlowMoEnd: speed, steering type
    // and camera. A new effect added to one needs its reversal in the other.
    SetGlobalSpeed(0.5f);
    PlayShutterAnim();
    if (KX_PlayerHandler* car = Player())
        car->SetSteeringType(engine::VehicleController::SteeringType::Simple);
    if (KX_CarCamera* camera = KX_CarCamera::Instance()) camera->ActivateSlowMo();
}

void GameSceneFacade::SlowMoEffect_OnSlowMoEnd() {
    // A scale of exactly 1 also restores the recorded pitches and forgets them.
    SetGlobalSpeed(1);
    if (KX_PlayerHandler* car = Player())
        car->SetSteeringType(engine::VehicleController::SteeringType::Curve);
    if (KX_CarCamera* camera = KX_CarCamera::Instance()) camera->DeactivateSlowMo();
}

void GameSceneFacade::NitroButtonUI_OnNitroStarted() {
    if (KX_CarCamera* camera = KX_CarCamera::Instance()) camera->ActivateNitro();
}

void GameSceneFacade::NitroButtonUI_OnNitroFinished() {
    if (KX_CarCamera* camera = KX_CarCamera::Instance()) camera->DeactivateNitro();
}

void GameSceneFacade::SetGlobalSpeed(float scale) {
    engine::Time::SetTimeScale(scale);
    // Drops entries whose source has been destroyed since the last call.
    std::erase_if(basePitches_, [](const auto& e) { return !e.first; });
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>(false)) {
        auto it = std::find_if(basePitches_.begin(), basePitches_.end(),
                               [source](const auto& e) { return e.first.get() == source; });
        // The first time a source is met, its current pitch becomes its base. A source that first
        // appears during slow motion is therefore recorded at the next call, with whatever pitch
        // it has then.
        if (it == basePitches_.end()) it = basePitches_.insert(basePitches_.end(), {source, source->pitch});
        // Computed from the base, not from the current pitch, so repeated calls do not compound: a
        // base of 1.2 at scale 0.5 gives 0.6 however often it is set, and 1.2 again at scale 1. A
        // pitch changed elsewhere in between is overwritten.
        source->pitch = it->second * scale;
    }
    // Every source found is back at its base, so the records go; the next slow motion then starts
    // from the pitches of that moment.
    if (scale == 1) basePitches_.clear();
}

void GameSceneFacade::PlayShutterAnim() {
    if (shutterUI) shutterUI->PlayShutterAnim();
}

// ---- hand-offs -------------------------------------------------------------------------------

engine::Task<> GameSceneFacade::CoverScreen() {
    // Without any fader this finishes at once and the scene change happens uncovered.
    FadeUI* fade = fadeUI ? fadeUI.get() : FadeUI::Instance();
    if (fade) co_await fade->FadeIn();
}

engine::Task<> GameSceneFacade::NextButton() {
    co_await engine::BindTo(this);
    // Awaited before the load, so the scene change takes place behind the covered screen.
    co_await CoverScreen();
    // Asks for the tutorial state as it is now, not the index the race began with. Going by the
    // saved index, 1 loads scene 1 while 2 leads to the menu.
    if (InTutorial()) {
        engine::SceneManager::LoadScene(1);
    } else if (KX_GamePlayHandler* race = gamePlayHandler.get()) {
        race->MainMenu();
    } else {
        engine::SceneManager::LoadScene(0);
    }
}

engine::Task<> GameSceneFacade::OnHomeButtonClickedAsync() {
    co_await engine::BindTo(this);
    co_await CoverScreen();
    // Loads the scene directly in every case, where NextButton lets the race controller open the
    // menu if there is one.
    engine::SceneManager::LoadScene(0);
}
