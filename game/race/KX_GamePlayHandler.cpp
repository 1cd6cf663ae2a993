/*
 * Carries a race from scene load to the final freeze. Awake turns saved preferences into level,
 * mode and car index, and SpawnCar then creates the car, after an intro drive in a duel. The car's
 * events come back here: enabling it locks control until OnGameStart, and its race end starts the
 * delayed freeze. Update compares the car's counters with the level's targets and ends the race
 * through the car's GameOver, with hasEnded keeping the three objectives from ending it twice.
 */
#include "game/race/KX_GamePlayHandler.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/core/FindCached.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleAI.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_CreateAudioSource.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_UIGameplayPanel.h"
#include "game/race/OverTakeCounterUI.h"

namespace {

// Seconds of game time per physics step, so 50 steps a second at a time scale of 1.
constexpr float kRaceFixedStep = 0.02f;
constexpr float kFreezeDelayReal = 5.0f;
// Milliseconds, unlike the freeze delay above, which is in seconds.
constexpr double kDuelIntroMs = 8000;
constexpr float kDuelCopyBehind = 4.5f;
constexpr float kListenerFadeAfter = 0.5f;
constexpr const char* kDuelTargetTag = "AITargetForPlayerCutScene";

// A missing key reads as 0, so a player who has not yet chosen a game type gets a career race.
bool CareerByGameType() {
    return engine::Prefs::GetInt(SaveKeys::kGameType, 0) <= 0;
}

}  // namespace

KX_GamePlayHandler* KX_GamePlayHandler::Instance() {
    return engine::FindCached(_instance);
}

// The range check stands between a mode cast from a plain number and the key table. Callers must
// treat an empty key as "do not save".
std::string KX_GamePlayHandler::BestScoreKey(Mode mode) {
    const int index = static_cast<int>(mode);
    if (index < 0 || index >= static_cast<int>(SaveKeys::kBestScore.size())) return {};
    return SaveKeys::kBestScore[index];
}

// ---- creation -------------------------------------------------------------------------------------

void KX_GamePlayHandler::Awake() {
    // The input panel's pointer-up needs no reaction here; the scene only has to provide the panel.
    for (auto& go : turnTheseOnStart)
        if (go) go->SetActive(true);

    // Read before SelectLevel below and kept, because IsCareerLevelRace and the progress saved at
    // the race end use the same index.
    selectedLevel_index = SavedLevelIndex();

    // A race left in slow motion (or paused) must not carry its clocks into this one.
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(kRaceFixedStep);
    // The race begins silent. Update raises the volume once half a second has passed since the
    // level loaded.
    engine::AudioListener::SetVolume(0);
    engine::AudioListener::SetPause(false);

    auto settings = KX_MolvaneProperties::Instance();
    if (settings && !settings->gameplayClips.empty()) {
        const auto& clips = settings->gameplayClips;
        engine::AudioClipPtr clip = clips[engine::Random::Range(0, static_cast<int>(clips.size()))].get();
        gameplaySoundtrack = KX_CreateAudioSource::NewAudioSource(gameObject(), "GamePlay Soundtrack", 0, 0,
                                                                  1.0f, clip, true, true, false);
        if (gameplaySoundtrack) {
            gameplaySoundtrack->volume = engine::Prefs::GetFloat(SaveKeys::kRaceMusicVolume, 0.35f);
            // The music has its own volume setting and goes on while the listener is paused.
            gameplaySoundtrack->ignoreListenerPause = true;
        }
    }

    SetAlreadyCleared();
    // Has to come before the mode is chosen below, because a career race takes its mode from
    // theLevel.
    SelectLevel(selectedLevel_index);

    selectedCarIndex = GameData::SelectedPlayerCarIndex();
    selectedModeIndex = engine::Prefs::GetInt(SaveKeys::kSelectedModeIndex, 0);

    // A career race ignores the saved mode: a two-way level gives TwoWay and index 1, any other
    // level, or none, gives TimeAttack and index 2. In free play a saved index outside 0 to 3
    // leaves mode at its default, OneWay.
    if (CareerByGameType()) {
        isCareer = true;
        mode = theLevel && theLevel->isTwoWay ? Mode::TwoWay : Mode::TimeAttack;
        selectedModeIndex = static_cast<int>(mode);
    } else {
        isCareer = false;
        if (selectedModeIndex >= 0 && selectedModeIndex <= 3) mode = static_cast<Mode>(selectedModeIndex);
    }
}

// Marks the first levels of the list as cleared, as many as the saved count says. A count of 7
// with 5 levels marks 5, and a negative count marks none.
void KX_GamePlayHandler::SetAlreadyCleared() {
    const int complete = engine::Prefs::GetInt(SaveKeys::kComplete, 0);
    const int count = std::min(complete, static_cast<int>(levels.size()));
    for (int i = 0; i < count; ++i)
        if (levels[i]) levels[i]->alreadyCleared = true;
}

int KX_GamePlayHandler::SavedLevelIndex() {
    return engine::Prefs::GetInt(SaveKeys::kSelectedLevel, 0);
}

// The count of cleared levels is also the index of the next one. With 10 levels, 3 cleared gives
// index 3 and 10 cleared gives 9. With no levels both ends of the clamp are 0.
int KX_GamePlayHandler::NextCareerLevel(int levelCount) {
    return std::clamp(engine::Prefs::GetInt(SaveKeys::kComplete, 0), 0, std::max(levelCount - 1, 0));
}

// The order of the tests is the rule: a trial drive wins over the game type, and only a career
// race looks at lvl. A career result with a null level means the index is outside the list or its
// entry is empty.
KX_GamePlayHandler::LevelChoice KX_GamePlayHandler::ChooseLevel(int lvl) const {
    if (UserData::TryNow()) return {LevelChoice::Source::TrialDrive, tryNowLevel.get()};
    if (!CareerByGameType()) return {LevelChoice::Source::FreePlay, nullptr};
    if (lvl < 0 || lvl >= static_cast<int>(levels.size())) return {LevelChoice::Source::Career, nullptr};
    return {LevelChoice::Source::Career, levels[lvl].get()};
}

// Switches off the whole list and the trial-drive level first, so a level left active in the scene
// cannot run beside the chosen one. Free play returns before theLevel is assigned.
void KX_GamePlayHandler::SelectLevel(int lvl) {
    if (tryNowLevel) tryNowLevel->gameObject()->SetActive(false);
    for (auto& level : levels)
        if (level) level->gameObject()->SetActive(false);

    const LevelChoice choice = ChooseLevel(lvl);
    switch (choice.source) {
        case LevelChoice::Source::FreePlay:
            return;
        case LevelChoice::Source::TrialDrive:
            if (!choice.level)
                engine::Log::Error(
                    "The race scene has no trial-drive level; the trial drive runs without a level");
            break;
        case LevelChoice::Source::Career:
            if (!choice.level)
                engine::Log::Error(
                    "Selected level {0} is not in the race scene's {1} levels; the race runs without a level",
                    lvl, levels.size());
            break;
    }
    theLevel = choice.level;
    if (!theLevel) return;
    theLevel->gameObject()->SetActive(true);
    // In a duel the level's object is switched off but theLevel stays set, so Awake can still read
    // isTwoWay from it.
    if (choice.source == LevelChoice::Source::Career &&
        GameData::SelectedGameMode() == GameData::GameMode::PVP)
        theLevel->gameObject()->SetActive(false);
}

// A trial drive with a career game type passes this test too, so the trial-drive level's own
// objectives can end that race. IsCareerLevelRace is the stricter test, used before progress is
// saved.
bool KX_GamePlayHandler::CareerObjectivesActive() const {
    return isCareer && GameData::SelectedGameMode() != GameData::GameMode::PVP;
}

bool KX_GamePlayHandler::IsCareerLevelRace() const {
    if (!isCareer || UserData::TryNow() || GameData::SelectedGameMode() != GameData::GameMode::CAREER)
        return false;
    if (!theLevel || selectedLevel_index < 0 || selectedLevel_index >= static_cast<int>(levels.size()))
        return false;
    // The index alone is not enough: the level being raced must be that very entry, or the wrong
    // level would be recorded as cleared.
    return levels[selectedLevel_index] == theLevel.get();
}

// These events are static and outlive the scene, so each Add needs its Remove in OnDisable. The
// subscription must be in place before SpawnCar, because the car raises OnPlayerSpawned as soon as
// it is enabled.
void KX_GamePlayHandler::OnEnable() {
    KX_PlayerHandler::OnPlayerSpawned.Add(this, &KX_GamePlayHandler::KX_PlayerHandler_OnPlayerSpawned);
    KX_PlayerHandler::OnNearMiss.Add(this, &KX_GamePlayHandler::KX_PlayerHandler_OnNearMiss);
    KX_PlayerHandler::OnPlayerDied.Add(this, &KX_GamePlayHandler::KX_PlayerHandler_OnPlayerDied);
}

void KX_GamePlayHandler::OnDisable() {
    KX_PlayerHandler::OnPlayerSpawned.Remove(this, &KX_GamePlayHandler::KX_PlayerHandler_OnPlayerSpawned);
    KX_PlayerHandler::OnNearMiss.Remove(this, &KX_GamePlayHandler::KX_PlayerHandler_OnNearMiss);
    KX_PlayerHandler::OnPlayerDied.Remove(this, &KX_GamePlayHandler::KX_PlayerHandler_OnPlayerDied);
}

// The clocks and the listener are global: leaving a paused or frozen race (home, restart, menu) must
// not keep the next scene stopped or silent.
void KX_GamePlayHandler::OnDestroy() {
    engine::Time::SetTimeScale(1);
    engine::AudioListener::SetPause(false);
}

void KX_GamePlayHandler::Start() {
    engine::Application::SetTargetFrameRate(60);
}

// ---- spawning -------------------------------------------------------------------------------------

engine::Task<> KX_GamePlayHandler::SpawnCar() {
    co_await engine::BindTo(this);
    // Read the index again here: the tutorial sets its car after this controller was created.
    selectedCarIndex =
        UserData::TryNow() ? GameData::GarageSelectedPlayerCarIndex() : GameData::SelectedPlayerCarIndex();

    auto carList = KX_PlayerCars::Instance();
    if (!carList || carList->cars.empty()) {
        engine::Log::Error("No car list is loaded; no player car can be spawned");
        co_return;
    }
    // UsableIndex answers with the same index when that car can be spawned, another index as a
    // substitute, or a negative number when no entry will do. The two messages below tell a bad
    // index from a bad entry.
    if (const int usable = carList->UsableIndex(selectedCarIndex); usable != selectedCarIndex) {
        if (usable < 0) {
            engine::Log::Error("No entry of the car list has a car that can be spawned; no player car");
            co_return;
        }
        if (!carList->IsValidIndex(selectedCarIndex))
            engine::Log::Error("Car index {0} is outside the car list of {1} cars; car {2} is raced instead",
                               selectedCarIndex, carList->count(), usable);
        else
            engine::Log::Error("Car {0} (\"{1}\") cannot be spawned; car {2} is raced instead",
                               selectedCarIndex, carList->cars[selectedCarIndex].playerCar.name, usable);
        selectedCarIndex = usable;
    }
    const engine::Prefab* prefab = carList->cars[selectedCarIndex].playerCar.get();

    const engine::Vector3 spawnPos = spawnLocation ? spawnLocation->position() : engine::Vector3::zero();
    const engine::Quaternion spawnRot =
        spawnLocation ? spawnLocation->rotation() : engine::Quaternion::identity();
    engine::VehicleController* vehicle =
        engine::VehicleSpawner::Spawn(prefab, spawnPos, spawnRot, true, false, true);
    if (!vehicle) co_return;
    playerCar = vehicle->GetComponent<KX_PlayerHandler>();

    engine::Transform* car = vehicle->transform();
    // Only x and z come from the spawn location. The car keeps its own height, which
    // CheckGroundGap in KX_PlayerHandler fits to the ground when the car is enabled. The rotation
    // is reset so that the car faces along +z, the driving direction.
    car->SetPositionAndRotation({spawnPos.x, car->position().y, spawnPos.z}, engine::Quaternion::identity());
    if (loadCustomization) loadCustomization(*vehicle);

    // Held as a Ref because the duel intro below waits for seconds, and the car can be destroyed
    // in that time. The raw pointer must not be used after the wait.
    engine::Ref<engine::VehicleController> vehicleRef = vehicle;
    const GameData::GameMode gameMode = GameData::SelectedGameMode();
    if (gameMode == GameData::GameMode::PVP) {
        co_await HandlePVPMode(prefab);
        if (!vehicleRef) co_return;
    } else if (gameMode == GameData::GameMode::CAREER) {
        // A career race has a rolling start: 50 m/s is 180 km/h along +z. The car already moves
        // before OnGameStart hands over control.
        if (auto* body = vehicleRef->rigid()) body->velocity = {0, 0, static_cast<float>(carVelocity)};
    }
    vehicleRef->maxEngineSoundVolume = 0.3f;
    StartCoroutine(CheckDayTime());
}

engine::Routine KX_GamePlayHandler::CheckDayTime() {
    co_await engine::WaitForFixedUpdate{};
    // Checked after the wait, since the car may have gone by the next physics step.
    if (!playerCar || !playerCar->carController) co_return;
    playerCar->carController->lowBeamHeadLightsOn = dayOrNight == DayOrNight::Night;
}

// Hides the player's car, lets a computer-driven copy drive for eight seconds, then puts the
// player's car where the copy has got to and removes the copy. Without a copy the wait still runs
// and the car reappears where it was.
engine::Task<> KX_GamePlayHandler::HandlePVPMode(const engine::Prefab* carPrefab) {
    co_await engine::BindTo(this);
    engine::Ref<KX_PlayerHandler> player = playerCar;
    if (!player || !carPrefab) co_return;

    player->gameObject()->SetActive(false);
    const engine::Vector3 spawnPos = spawnLocation ? spawnLocation->position() : engine::Vector3::zero();
    // The copy starts 4.5 m behind the spawn point at the height of the player's car: a spawn z of
    // 10 puts it at 5.5.
    const engine::Vector3 copyPos{spawnPos.x, player->transform()->position().y,
                                  spawnPos.z - kDuelCopyBehind};
    engine::Ref<engine::VehicleController> copy =
        engine::VehicleSpawner::Spawn(carPrefab, copyPos, engine::Quaternion::identity(), true, false, true);
    if (copy) {
        ConfigureCarStats(*copy);
        SetupAIController(*copy);
    }

    // Counted in real time, so the time scale neither stretches nor shortens the intro.
    co_await engine::Delay(kDuelIntroMs, engine::DelayClock::Real);
    if (!player) co_return;

    if (copy) {
        // The copy's place must be read before the copy is destroyed.
        player->transform()->SetPositionAndRotation(copy->transform()->position(),
                                                    copy->transform()->rotation());
        engine::Destroy(copy->gameObject());
    }
    // Enabling the car raises OnPlayerSpawned again, which clears gameStarted and takes control
    // away. OnGameStart therefore has to come after this point.
    player->gameObject()->SetActive(true);
    // The copy was the player vehicle during the intro; the real car takes its place again.
    if (player->carController) engine::VehicleSpawner::RegisterPlayerVehicle(player->carController.get());
}

// Gives the intro copy one fixed tuning in place of the values from its template, so the drive
// does not depend on the chosen car's own engine and gears. HandlePVPMode passes only the copy,
// and the player's car keeps its values.
void KX_GamePlayHandler::ConfigureCarStats(engine::VehicleController& car) {
    car.topSpeed = 233;
    car.engineInertia = 0.1f;
    car.downForce = 50;
    car.gearShiftDownRPM = 4000;
    car.gearCount = 1;
    car.brakeTorque = 11000;
    car.maxEngineTorque = 550;
    car.maxEngineTorqueAtRPM = 4000;
    car.minEngineRPM = 1000;
    car.maxEngineRPM = 7500;
    car.gearShiftUpRPM = 7500;
    car.finalRatio = 3.58f;
    car.gearShiftingDelay = 0.15f;
    car.gearShiftingThreshold = 0.4f;
    car.clutchInertia = 0.25f;
    car.engineTorqueCurve = {{1000, 3750}, {4000, 550}, {7500, 366.66666f}};
}

// Makes the car steer itself towards the tagged scene object. A missing target is only logged: the
// car still gets its driver component and control, but no target.
void KX_GamePlayHandler::SetupAIController(engine::VehicleController& car) {
    auto* ai = car.gameObject()->AddComponent<engine::VehicleAI>();
    ai->navigationMode = engine::VehicleAI::NavigationMode::FollowTarget;
    if (auto* target = engine::GameObject::FindWithTag(kDuelTargetTag))
        ai->SetTarget(target);
    else
        engine::Log::Warning("No object is tagged \"{0}\"; the duel intro car has nothing to follow",
                             kDuelTargetTag);
    ai->startFollowDistance = 1000;
    ai->stopFollowDistance = 10;
    engine::VehicleSpawner::SetControl(&car, true);
}

// Interpolates from the speed at the start, not from the current one, which makes the change
// linear. From 50 to 30 over 2 s, the speed after 0.5 s is 50 - 20 * 0.25 = 45. Only z is written,
// so sideways and vertical movement stay with the physics.
engine::Routine KX_GamePlayHandler::SmoothSpeedChange(float newSpeed) {
    if (!playerCar || !playerCar->rigid) co_return;
    engine::Ref<engine::Rigidbody> body = playerCar->rigid;
    const float from = body->velocity.z;
    float elapsed = 0;
    while (elapsed < transitionDuration) {
        elapsed += engine::Time::deltaTime();
        // The body can be destroyed between two frames, so it is checked again on each pass.
        if (!body) co_return;
        engine::Vector3 v = body->velocity;
        v.z =
            engine::Mathf::Lerp(from, newSpeed, transitionDuration > 0 ? elapsed / transitionDuration : 1.0f);
        body->velocity = v;
        co_await engine::NextFrame{};
    }
}

// ---- race flow --------------------------------------------------------------------------------------

void KX_GamePlayHandler::OnGameStart() {
    // The counterpart of the lock in KX_PlayerHandler_OnPlayerSpawned.
    if (playerCar && playerCar->carController)
        engine::VehicleSpawner::SetControl(playerCar->carController.get(), true);
    gameStarted = true;
    // Distance counts from here on: the course starts here as well.
    if (TheLevel* level = theLevel.get(); level && playerCar)
        level->StartCourseFrom(playerCar->metresPastStartLine());
}

// Changes only the flag and tells the subscribers. It does not touch the time scale or the
// listener itself, but the flag does hold back the volume fade in Update.
void KX_GamePlayHandler::Paused() {
    paused = !paused;
    if (paused)
        OnPaused.Invoke();
    else
        OnResumed.Invoke();
}

// OnDestroy puts the clock and the listener right when this scene goes, so a paused race can be
// left directly.
void KX_GamePlayHandler::MainMenu() {
    engine::SceneManager::LoadScene(0);
}

void KX_GamePlayHandler::RestartGame() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

// Runs whenever the car is enabled, not just at its first spawn, and puts the race back to "not
// started" with control off.
void KX_GamePlayHandler::KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* player) {
    gameStarted = false;
    if (player && player->carController)
        engine::VehicleSpawner::SetControl(player->carController.get(), false);
}

// Nothing to do here: the car counts its own near misses and Update reads the count.
void KX_GamePlayHandler::KX_PlayerHandler_OnNearMiss(KX_PlayerHandler*, int,
                                                     KX_UIDynamicScoreDisplayer::Side) {}

// The car raises this once per race, because GameOver lets only its first call through.
void KX_GamePlayHandler::KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* player, KX_PlayerHandler::Scores,
                                                       KX_PlayerHandler::LevelFailedReason) {
    StartCoroutine(FreezeAndRecordScore(player));
}

engine::Routine KX_GamePlayHandler::FreezeAndRecordScore(engine::Ref<KX_PlayerHandler> player) {
    // Counting stops at the race end, so the score is final now; the car may be gone in 5 s.
    const float score = player ? player->score : 0.0f;
    // Real seconds, so slow motion at the race end does not lengthen the wait.
    co_await engine::WaitForSecondsRealtime{kFreezeDelayReal};
    engine::Time::SetTimeScale(0);
    const std::string key = BestScoreKey(mode);
    if (!key.empty())
        engine::Prefs::SetInt(key, engine::Mathf::SaturatingFromDouble(player ? player->score : score));
}

// ---- each frame ----------------------------------------------------------------------------------------

void KX_GamePlayHandler::Update() {
    // The volume moves by at most one unit per second of game time: a master volume of 0.6 is
    // reached 0.6 s after the fade begins. Below 1 the block keeps running, so a master volume
    // changed during the race is followed too.
    if (engine::AudioListener::volume() < 1 && !paused &&
        engine::Time::timeSinceLevelLoad() > kListenerFadeAfter)
        engine::AudioListener::SetVolume(engine::Mathf::MoveTowards(
            engine::AudioListener::volume(), engine::Prefs::GetFloat(SaveKeys::kMasterVolume, 1.0f),
            engine::Time::deltaTime()));

    // Each objective tests hasEnded again, so when two are met in the same frame only the first
    // ends the race.
    if (CareerObjectivesActive() && theLevel && playerCar) {
        KX_PlayerHandler& car = *playerCar;
        if (theLevel->nearMisses && !hasEnded) {
            // The counter shows what is still missing: 20 needed and 7 made shows 13. It is
            // updated before the test below, so the last near miss still reaches the display.
            if (overTakeCounterUI) overTakeCounterUI->UpdateValue(theLevel->totalnearMisses - car.nearMisses);
            if (car.nearMisses >= theLevel->totalnearMisses) {
                car.GameOver().Forget();
                hasEnded = true;
            }
        }
        // The car's distance is in kilometres, so distanceToCover has to be as well.
        if (theLevel->countDistance && !hasEnded && car.distance >= theLevel->distanceToCover) {
            car.GameOver().Forget();
            hasEnded = true;
        }
        // Compares the running combo, not maxCombo. The combo falls back to 0 three seconds after
        // the last near miss, so the misses must follow each other closely.
        if (theLevel->closeCombo && !hasEnded && car.combo >= theLevel->neededCombo) {
            car.GameOver().Forget();
            hasEnded = true;
        }
    }
    CheckDistance();
}

void KX_GamePlayHandler::CheckDistance() {
    if (!CareerObjectivesActive() || !theLevel || !theLevel->countCheckpointDistance) return;
    const auto& checkpoints = theLevel->CheckPoints;
    const int index = theLevel->checkPointIndex;
    // The index belongs to the level and may point past the last checkpoint. The text then keeps
    // its last value.
    if (checkpoints.empty() || !playerCar || index < 0 || index >= static_cast<int>(checkpoints.size()))
        return;
    engine::GameObject* checkpoint = checkpoints[index].get();
    if (!checkpoint) return;
    // The straight line between car and checkpoint, sideways and height differences included, not
    // the way along the road.
    const float meters =
        engine::Vector3::Distance(playerCar->transform()->position(), checkpoint->transform()->position());
    char text[32];
    std::snprintf(text, sizeof text, "%.1f M", meters / 10.0f);
    // The panel or its text may be absent, in which case the distance is not shown.
    if (auto* hud = KX_UIGameplayPanel::Instance(); hud && hud->checkpointDistanceTxt)
        hud->checkpointDistanceTxt->text = text;
}
