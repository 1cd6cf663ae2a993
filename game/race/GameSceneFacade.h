// The wiring root of the race scene. It holds the scene's components (scene data), subscribes to
// their events when it is created and removes every subscription when it is destroyed, and drives
// the race: the spawn, the career or duel set-up, the start cut scene, the countdown and the start,
// the slow-motion and nitro reactions, the finish cut scene with its photo, the first-clear bonus
// gold, and the next and home hand-offs.
#pragma once

#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Singleton.h"
#include "game/race/KX_PlayerHandler.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
class BoostMeterUI;
class BrokenGlassUI;
class CollectableSpawner;
class CountDownUI;
class CutSceneManager;
class FadeUI;
class GameModeHandler;
class GameplayUI;
class KX_GamePlayHandler;
class KX_TrafficPooling;
class KX_UIGameOverPanel;
class LetterBoxUI;
class NitroButtonUI;
class ProgressBarUI;
class PVPModeCutSceneManager;
class ScreenshotToSprite;
class ShutterUI;
class SlowMoManager;
class StartBoostUI;
class TimeLeftUI;
class TutorialManager;

class GameSceneFacade : public Singleton<GameSceneFacade> {
public:
    static constexpr const char* kShutterSound = "camera-shutter-6305-6efad144-ebed-4203-93aa-1615d7e136dd";
    static constexpr const char* kBonusKey = SaveKeys::kBonus;

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<GameplayUI> gameplayUI;
    engine::Ref<ShutterUI> shutterUI;
    engine::Ref<KX_UIGameOverPanel> gameOverPanel;
    engine::Ref<LetterBoxUI> letterBoxUI;
    engine::Ref<NitroButtonUI> nitroButtonUI;
    engine::Ref<BoostMeterUI> boostMeterUI;
    engine::Ref<StartBoostUI> startBoostUI;
    engine::Ref<engine::GameObject> loadingUI;  // held, not used
    engine::Ref<TimeLeftUI> timeLeftUI;
    engine::Ref<CountDownUI> countDownUI;
    engine::Ref<FadeUI> fadeUI;
    engine::Ref<BrokenGlassUI> brokenGlassUI;
    engine::Ref<ProgressBarUI> progressBarUI;
    engine::Ref<KX_GamePlayHandler> gamePlayHandler;
    engine::Ref<CutSceneManager> cutSceneManager;
    engine::Ref<ScreenshotToSprite> screenshotToSprite;
    engine::Ref<TutorialManager> tutorialManager;
    engine::Ref<SlowMoManager> slowMoEffect;
    engine::Ref<KX_TrafficPooling> trafficPooling;
    engine::Ref<PVPModeCutSceneManager> pVPModeCutSceneManager;
    engine::Ref<engine::GameObject> cameraForwardJerk;  // held, not used
    engine::Ref<GameModeHandler> gameModeHandler;
    engine::Ref<CollectableSpawner> collectableSpawner;

    GameSceneFacade();

    // The final checkpoint was reached: the finish cut scene (once, and not after the race ended).
    void GameOver();
    // Covers the screen, then the next tutorial race or the menu.
    engine::Task<> NextButton();
    // Covers the screen, then the menu.
    engine::Task<> OnHomeButtonClickedAsync();
    // The time scale, and the pitch of every audio source present, times `scale` (each source keeps
    // its own pitch as the base).
    void SetGlobalSpeed(float scale);
    void PlayShutterAnim();

    // The tutorial index the race began with (read before the car spawns): 0 is the first tutorial
    // race, 1 the second.
    int startTutorialIndex() const { return startTutorialIndex_; }
    // The race is one of the two tutorial races.
    bool InTutorial() const;
    bool finishStarted() const { return finishStarted_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- reactions (also reachable by name from scene data) ------------------------------------
    void CutSceneManager_OnStartCutSceneStart();
    void CutSceneManager_OnStartCutSceneEnd();
    void CutSceneManager_OnFinishCutSceneEnd();
    void CutSceneManager_OnFinishCutSceneStart();
    void SlowMoEffect_OnSlowMoStart();
    void SlowMoEffect_OnSlowMoEnd();
    void CountDownUI_OnCountDownComplete();
    void CountDownUI_OnCountDownStart();
    void NitroButtonUI_OnNitroStarted();
    void NitroButtonUI_OnNitroFinished();

private:
    void KX_PlayerHandler_OnCarHit(int health);
    void KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                                       KX_PlayerHandler::LevelFailedReason reason);
    void KX_PlayerHandler_OnLevelCompleteForTheFirstTime();
    void KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* car);
    void Subscribe(bool on);
    engine::Task<> StartRaceAsync();
    engine::Task<> FinishPhoto();
    engine::Task<> PVPStartSequence();
    engine::Task<> CoverScreen();
    KX_PlayerHandler* Player() const;

    int startTutorialIndex_ = 0;
    bool finishStarted_ = false;
    bool startCutScenePlayed_ = false;
    engine::Task<> spawnTask_;
    // Each source's own pitch while the global speed is not 1.
    std::vector<std::pair<engine::Ref<engine::AudioSource>, float>> basePitches_;
};
