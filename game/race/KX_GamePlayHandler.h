// The race controller of the race scene: reads what the menu handed over, decides level, mode and
// car, spawns the player car, hands control over at the start, checks the career objectives, and
// five real seconds after the race end stops time and records the score.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/TheLevel.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
class MobileControls;
class VehicleController;
struct Prefab;
}  // namespace engine
class OverTakeCounterUI;

class KX_GamePlayHandler : public engine::Behaviour {
public:
    enum class Mode { OneWay = 0, TwoWay = 1, TimeAttack = 2, Bomb = 3 };
    enum class DayOrNight { Day = 0, Night = 1 };
    using onPaused = std::function<void()>;
    using onResumed = std::function<void()>;

    // The cached controller; when none is cached (or it was destroyed), the first one in the scene.
    static KX_GamePlayHandler* Instance();

    // The score key of a race mode ("bestScoreOneWay"...), or empty for a mode outside 0 to 3.
    static std::string BestScoreKey(Mode mode);

    bool isCareer = false;  // follows "gametype" alone
    bool hasEnded = false;  // latch: a career objective has ended the race
    int selectedLevel_index = 0;
    engine::Ref<TheLevel> theLevel;
    engine::Ref<TheLevel> tryNowLevel;          // scene data
    std::vector<engine::Ref<TheLevel>> levels;  // scene data, in level-index order
    DayOrNight dayOrNight = DayOrNight::Day;    // scene data
    Mode mode = Mode::OneWay;
    engine::Ref<engine::Transform> spawnLocation;  // scene data
    engine::Ref<KX_PlayerHandler> playerCar;
    int selectedCarIndex = 0;
    int selectedModeIndex = 0;
    bool gameStarted = false;
    bool paused = false;
    static inline engine::Event<> OnPaused;
    static inline engine::Event<> OnResumed;
    engine::Ref<engine::AudioSource> gameplaySoundtrack;
    engine::Ref<engine::MobileControls> uiController;               // scene data: the on-screen input panel
    std::vector<engine::Ref<engine::GameObject>> turnTheseOnStart;  // scene data
    engine::Ref<OverTakeCounterUI> overTakeCounterUI;               // scene data
    float transitionDuration = 2;
    int carVelocity = 50;  // m/s given to a career car when it is spawned

    // ---- operations ----------------------------------------------------------------------------
    // Spawns the player car (asynchronous; the race root starts it without waiting).
    engine::Task<> SpawnCar();
    // Control on and the race started.
    void OnGameStart();
    // Flips the pause flag and raises OnPaused or OnResumed.
    void Paused();
    void MainMenu();
    void RestartGame();
    // Which level a race runs. One rule for the race scene (which builds the level's road before
    // this controller wakes) and for SelectLevel: a trial drive runs the trial-drive level, a
    // free-play game type ("gametype" above 0) no level, any other race entry `lvl` of the level
    // list (none when the list has no such entry).
    struct LevelChoice {
        enum class Source { TrialDrive, FreePlay, Career };
        Source source = Source::Career;
        TheLevel* level = nullptr;
    };
    LevelChoice ChooseLevel(int lvl) const;
    // The level index the menu saved for the next race ("SelectedLVL").
    static int SavedLevelIndex();
    // The career level a player goes on with: the first one not yet cleared, or the last of the
    // `levelCount` career levels once all are cleared (0 when there are none).
    static int NextCareerLevel(int levelCount);
    // Activates the chosen level (none in a duel) and makes it theLevel.
    void SelectLevel(int lvl);
    void SetAlreadyCleared();
    void CheckDistance();
    void ConfigureCarStats(engine::VehicleController& car);
    void SetupAIController(engine::VehicleController& car);
    // The duel intro drive of a computer-driven copy built from the same template.
    engine::Task<> HandlePVPMode(const engine::Prefab* carPrefab);
    // After the next physics step: low beams on at night, off by day.
    engine::Routine CheckDayTime();
    // Sets the car's forward velocity linearly to newSpeed over transitionDuration (game time).
    engine::Routine SmoothSpeedChange(float newSpeed);

    // True when the race is a career race of a career level: career mode, "gametype" 0 or below,
    // not a trial drive, and theLevel is the selected entry of the level list.
    bool IsCareerLevelRace() const;
    // The career objectives, the checkpoint distance and the overtake counter run in a career race
    // ("gametype" 0 or below) that is not a duel.
    bool CareerObjectivesActive() const;

    // Puts the saved paint and wheels on a spawned player car. The garage's customisation loader
    // installs this hook; until it does, cars race in their own paint.
    static inline std::function<void(engine::VehicleController&)> loadCustomization;

    // ---- callbacks -----------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    void KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* player);
    void KX_PlayerHandler_OnNearMiss(KX_PlayerHandler* player, int score,
                                     KX_UIDynamicScoreDisplayer::Side side);
    void KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* player, KX_PlayerHandler::Scores scores,
                                       KX_PlayerHandler::LevelFailedReason reason);
    engine::Routine FreezeAndRecordScore(engine::Ref<KX_PlayerHandler> player);

    static inline engine::Ref<KX_GamePlayHandler> _instance;
};
