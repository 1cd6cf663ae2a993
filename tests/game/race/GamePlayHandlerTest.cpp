// The race controller: the race kind it decides from the hand-over, the objectives, the freeze and
// score record after the race end, spawning, the duel intro and its robustness against bad data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleAI.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/race/KX_UIGameplayPanel.h"
#include "scenes/prefabs/PlayerCars.h"
#include "tests/game/race/RaceTestRig.h"

namespace race_test {
namespace {

using Mode = KX_GamePlayHandler::Mode;

// These tests build a controller from a few level specs and check what it decides, raises and
// saves. The order matters: preferences and GameData are the hand-over from the menus, so they are
// written before MakeController, which reads them while the controller is created. MakeCar then
// supplies the player whose counters the controller watches, and frames or seconds are stepped by
// hand. Tables call FreshEngine for rows that must not see the saved values of the row before,
// while RestartKeepingData plays a new race over the same saved data.
class GamePlayHandlerTest : public RaceTest {};

// In a career race the level's own two-way flag decides the mode and the saved mode index is
// ignored. In free play the index decides and there is no level. A trial drive replaces the
// selected level, and a duel keeps it but leaves its object inactive.
TEST_F(GamePlayHandlerTest, RaceKindFromGameTypeModeIndexAndTrialFlag) {
    struct Case {
        const char* name;
        int gametype;
        bool twoWayLevel;
        int modeIndex;
        bool trial;
        bool duel;
        Mode mode;
        bool career;
        int level;  // index of the current level, -1 the trial level, -2 none
    };
    // The first row shows the precedence: index 3 means Bomb in free play, but the career level is
    // two-way, so the result is TwoWay. Indices 7 and -1 name no mode and leave OneWay in place.
    const Case cases[] = {
        {"career two-way level", 0, true, 3, false, false, Mode::TwoWay, true, 1},
        {"career one-way level", 0, false, 1, false, false, Mode::TimeAttack, true, 1},
        {"negative gametype is career", -4, false, 0, false, false, Mode::TimeAttack, true, 1},
        {"free play bomb", 1, true, 3, false, false, Mode::Bomb, false, -2},
        {"free play two-way", 2, false, 1, false, false, Mode::TwoWay, false, -2},
        {"free play unknown mode keeps the default", 1, false, 7, false, false, Mode::OneWay, false, -2},
        {"free play negative mode keeps the default", 1, false, -1, false, false, Mode::OneWay, false, -2},
        {"trial drive", 0, true, 0, true, false, Mode::TimeAttack, true, -1},
        {"duel keeps the level, inactive", 0, false, 0, false, true, Mode::TimeAttack, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        engine::Prefs::SetInt("gametype", c.gametype);
        engine::Prefs::SetInt("SelectedModeIndex", c.modeIndex);
        engine::Prefs::SetInt("SelectedLVL", 1);
        UserData::SetTryNow(c.trial);
        GameData::SetSelectedGameMode(c.duel ? GameData::GameMode::PVP : GameData::GameMode::CAREER);
        // Just the middle level, the selected one, carries the flag, so reading a neighbour's flag
        // would give the wrong mode in the two-way row.
        MakeController({LevelSpec{}, LevelSpec{c.twoWayLevel}, LevelSpec{}});

        EXPECT_EQ(gph->mode, c.mode);
        EXPECT_EQ(gph->isCareer, c.career);
        const TheLevel* expected = c.level >= 0    ? gph->levels[c.level].get()
                                   : c.level == -1 ? gph->tryNowLevel.get()
                                                   : nullptr;
        EXPECT_EQ(gph->theLevel.get(), expected);
        // At most one level object may be active, or the objects of two levels would share the
        // road. The values -1 and -2 match no index, so those rows expect all three to be
        // inactive.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gph->levels[i]->gameObject()->activeSelf(), i == c.level && !c.duel) << "level " << i;
        EXPECT_EQ(gph->tryNowLevel->gameObject()->activeSelf(), c.trial);
    }
}

TEST_F(GamePlayHandlerTest, CreationResetsTheClocksOfAPreviousRace) {
    // A race left in slow motion: time scale and physics step were both changed.
    engine::Time::SetTimeScale(0.2f);
    engine::Time::SetFixedDeltaTime(0.004f);
    // Time scale and physics step belong to the engine, not to the scene, so the new controller
    // has to reset them itself. The listener starts at volume 0 because it is faded in later.
    MakeController();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_FALSE(engine::AudioListener::pause());

    ASSERT_TRUE(gph->gameplaySoundtrack);
    EXPECT_EQ(gph->gameplaySoundtrack->gameObject()->name(), "GamePlay Soundtrack");
    EXPECT_FLOAT_EQ(gph->gameplaySoundtrack->volume, 0.35f);
    EXPECT_TRUE(gph->gameplaySoundtrack->loop);
    // A paused listener silences ordinary sources; this flag keeps the music playing. The spatial
    // blend of 0 makes it independent of the camera's distance.
    EXPECT_TRUE(gph->gameplaySoundtrack->ignoreListenerPause);
    EXPECT_FLOAT_EQ(gph->gameplaySoundtrack->spatialBlend, 0);
}

// The fade waits 0.5 s and then gains about one per second. After 0.45 s, 0.05 s of waiting is
// left; the paused second adds nothing. Half a second after resuming, about 0.45 s of fading has
// passed, and the tolerance of 0.06 covers one step of 0.05.
TEST_F(GamePlayHandlerTest, ListenerFadesInAfterHalfAGameSecondUnlessPaused) {
    MakeController();
    Seconds(0.45f, 0.05f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    gph->Paused();
    Seconds(1, 0.05f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    gph->Paused();
    Seconds(0.5f, 0.05f);
    EXPECT_NEAR(engine::AudioListener::volume(), 0.5f, 0.06f);
    Seconds(0.6f, 0.05f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
}

// One method does both: the first call pauses and the second resumes, with one event for each
// change.
TEST_F(GamePlayHandlerTest, PauseTogglesAndRaisesItsEvents) {
    MakeController();
    std::vector<std::string> seen;
    // The events are static and the handlers refer to a local list, so the tokens are kept and
    // both handlers are removed before the test returns.
    auto a = KX_GamePlayHandler::OnPaused.Add([&] { seen.push_back("paused"); });
    auto b = KX_GamePlayHandler::OnResumed.Add([&] { seen.push_back("resumed"); });
    gph->Paused();
    gph->Paused();
    KX_GamePlayHandler::OnPaused.Remove(a);
    KX_GamePlayHandler::OnResumed.Remove(b);
    EXPECT_EQ(seen, (std::vector<std::string>{"paused", "resumed"}));
    EXPECT_FALSE(gph->paused);
}

// ---- objectives -----------------------------------------------------------------------------------

TEST_F(GamePlayHandlerTest, FirstObjectiveMetEndsTheRaceOnce) {
    RaceEvents events;
    engine::Prefs::SetInt("gametype", 0);
    // The spec values after the two-way flag are the targets for near misses, distance and combo.
    MakeController({LevelSpec{false, 2, 0.5f, 4}});
    MakeCar();
    // Objectives are checked from the first frame, before the race starts too.
    car->distance = 0.6f;
    // Two targets are now met in the same frame, 0.6 against 0.5 and 2 against 2, and this must
    // still give a single death.
    car->nearMisses = 2;
    Frames(1);
    EXPECT_TRUE(gph->hasEnded);
    EXPECT_TRUE(car->gameOver);
    // Meets the third target after the race has ended, when it must no longer count.
    car->combo = 5;
    Frames(3);
    EXPECT_EQ(events.deaths.size(), 1u);
}

// One objective at a time is switched on, and the car's other counters are set so that they would
// give a wrong check away.
TEST_F(GamePlayHandlerTest, EachObjectiveKindEndsACareerRace) {
    struct Case {
        const char* name;
        LevelSpec level;
        float distance;
        int nearMisses;
        int combo;
        bool ends;
    };
    // A target of 0 means the objective is off, not met at once: in the first row distance 9 and
    // combo 9 do not end the race. Targets are inclusive, so 1.5 meets 1.5 while 1.49 falls short.
    const Case cases[] = {
        {"near misses short", {false, 3, 0, 0}, 9, 2, 9, false},
        {"near misses met", {false, 3, 0, 0}, 0, 3, 0, true},
        {"distance short", {false, 0, 1.5f, 0}, 1.49f, 9, 9, false},
        {"distance met", {false, 0, 1.5f, 0}, 1.5f, 0, 0, true},
        {"combo short", {false, 0, 0, 5}, 9, 9, 4, false},
        {"combo met", {false, 0, 0, 5}, 0, 0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        engine::Prefs::SetInt("gametype", 0);
        MakeController({c.level});
        MakeCar();
        StartRace();
        SetSpeed(100);
        car->distance = c.distance;
        car->nearMisses = c.nearMisses;
        car->combo = c.combo;
        // Called directly so that no frame runs between setting the counters and checking them.
        gph->Update();
        EXPECT_EQ(car->gameOver, c.ends);
        EXPECT_EQ(gph->hasEnded, c.ends);
    }
}

// The car exceeds all three targets by far, so the race kind is the one thing that keeps it
// running.
TEST_F(GamePlayHandlerTest, ObjectivesAreOffInFreePlayAndDuels) {
    for (bool duel : {false, true}) {
        SCOPED_TRACE(duel ? "duel" : "free play");
        FreshEngine();
        engine::Prefs::SetInt("gametype", duel ? 0 : 1);
        GameData::SetSelectedGameMode(duel ? GameData::GameMode::PVP : GameData::GameMode::CAREER);
        MakeController({LevelSpec{false, 1, 0.1f, 1}});
        // Free play has no level, and without one the check would pass for the wrong reason.
        // Setting a level by hand shows that the race kind itself turns the objectives off.
        if (!duel) gph->theLevel = gph->levels[0];  // a level set in scene data
        MakeCar();
        car->distance = 5;
        car->nearMisses = 5;
        car->combo = 5;
        Frames(2);
        EXPECT_FALSE(car->gameOver);
    }
}

// ---- freeze and score record ------------------------------------------------------------------------

TEST_F(GamePlayHandlerTest, TimeStopsFiveRealSecondsAfterTheEndAndTheScoreIsRecorded) {
    // Type 1 with mode index 1 is a two-way free play race, which decides the key the score is
    // saved under.
    engine::Prefs::SetInt("gametype", 1);
    engine::Prefs::SetInt("SelectedModeIndex", 1);
    MakeController();
    MakeCar();
    StartRace();
    SetSpeed(100);
    car->score = 1234.9f;
    car->GameOver().Forget();
    // The game clock is stopped meanwhile (a popup); the wait runs on real time.
    engine::Time::SetTimeScale(0);
    // Stops just short of the five second limit. The 0.2 s below bring the total to 5.1 s and
    // cross it.
    Seconds(4.9f, 0.1f);
    EXPECT_FALSE(engine::Prefs::HasKey("bestScoreTwoWay"));
    // Back to 1 so that the 0 read after the limit must come from the freeze and not from the
    // popup set up above.
    engine::Time::SetTimeScale(1);
    Seconds(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // The fraction is cut off, not rounded: 1234.9 is saved as 1234.
    EXPECT_EQ(engine::Prefs::GetInt("bestScoreTwoWay", -1), 1234);

    // The next race of the mode replaces the record, also with a lower score.
    RestartKeepingData();
    engine::Prefs::SetInt("gametype", 1);
    engine::Prefs::SetInt("SelectedModeIndex", 1);
    MakeController();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    MakeCar();
    car->score = 10.7f;
    car->GameOver().Forget();
    Seconds(5.1f, 0.1f);
    // The saved value is the latest score in spite of its key: 10 replaces the 1234 of the race
    // before.
    EXPECT_EQ(engine::Prefs::GetInt("bestScoreTwoWay", -1), 10);
}

TEST_F(GamePlayHandlerTest, AScoreBeyondTheIntegerRangeIsRecordedAsTheLargestOne) {
    engine::Prefs::SetInt("gametype", 1);
    engine::Prefs::SetInt("SelectedModeIndex", 1);
    MakeController();
    MakeCar();
    // Far above 2147483647, the largest 32-bit integer. Converting such a float directly is
    // undefined behaviour in C++, so the value has to be limited first.
    car->score = 1e12f;
    car->GameOver().Forget();
    Seconds(5.1f, 0.1f);
    EXPECT_EQ(engine::Prefs::GetInt("bestScoreTwoWay", -1), INT32_MAX);
}

TEST_F(GamePlayHandlerTest, ModeOutsideTheFourSavesNoScoreButStillFreezes) {
    engine::Prefs::SetInt("gametype", 1);
    MakeController();
    // Forced after creation, because a saved index of 7 would have been turned into the default
    // mode and would save a score.
    gph->mode = static_cast<Mode>(7);
    MakeCar();
    car->score = 500;
    car->GameOver().Forget();
    Seconds(5.1f, 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    for (const char* key : {"bestScoreOneWay", "bestScoreTwoWay", "bestScoreTimeAttack", "bestScoreBomb"})
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
}

// The score is written five seconds after the end, when the player object may be gone. It
// therefore has to be kept outside the car from the moment the race ends.
TEST_F(GamePlayHandlerTest, ScoreIsRecordedWhenTheCarIsGoneBeforeTheFreeze) {
    engine::Prefs::SetInt("gametype", 1);
    engine::Prefs::SetInt("SelectedModeIndex", 3);
    MakeController();
    MakeCar();
    car->score = 77.5f;
    car->GameOver().Forget();
    engine::Destroy(car->gameObject());
    Seconds(5.1f, 0.1f);
    EXPECT_EQ(engine::Prefs::GetInt("bestScoreBomb", -1), 77);
}

// ---- levels and bad saved values ----------------------------------------------------------------------

TEST_F(GamePlayHandlerTest, ClearedLevelsFollowCompleteWithoutOverrun) {
    // Complete counts the cleared levels from the start: 2 marks levels 0 and 1. The value 99 is
    // far more than the three levels here and must mark all of them without reading past the list.
    for (int complete : {0, 2, 99}) {
        SCOPED_TRACE(complete);
        FreshEngine();
        engine::Prefs::SetInt("Complete", complete);
        MakeController(std::vector<LevelSpec>(3));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gph->levels[i]->alreadyCleared, i < complete) << "level " << i;
    }
}

// The saved count doubles as the index of the next level and is held within the list: 12 of 45
// gives 12, and 45 of 45 gives 44, so the last level is repeated. A negative count gives 0. An
// empty list gives 0 too, so a result of 0 does not prove that a level exists.
TEST_F(GamePlayHandlerTest, NextCareerLevelIsTheFirstUnclearedUpToTheLast) {
    const struct {
        int complete;
        int levelCount;
        int next;
    } cases[] = {{0, 45, 0},     {-2, 45, 0}, {12, 45, 12}, {44, 45, 44}, {45, 45, 44},
                 {1000, 45, 44}, {3, 3, 2},   {5, 0, 0},    {5, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.complete << " of " << c.levelCount);
        engine::Prefs::SetInt("Complete", c.complete);
        EXPECT_EQ(KX_GamePlayHandler::NextCareerLevel(c.levelCount), c.next);
    }
}

// Valid indices here are 0 to 2, so 3 is the first one past the end. The race must still run to
// its finish without a level, and that finish must not count as a clear.
TEST_F(GamePlayHandlerTest, SelectedLevelOutsideTheListRunsWithoutALevel) {
    for (int selected : {-1, 3, 1000}) {
        SCOPED_TRACE(selected);
        FreshEngine();
        engine::LogCapture log;
        engine::Prefs::SetInt("gametype", 0);
        engine::Prefs::SetInt("SelectedLVL", selected);
        MakeController(std::vector<LevelSpec>(3));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not in the race scene's 3 levels"));
        EXPECT_EQ(gph->theLevel.get(), nullptr);
        MakeCar();
        StartRace();
        SetSpeed(100);
        Seconds(0.5f);
        // Completing a race normally advances the progress; with no level there is nothing to
        // credit, so Complete stays at 0.
        car->GameOver().Forget();
        Frames(2);
        EXPECT_EQ(engine::Prefs::GetInt("Complete", 0), 0);
    }
}

TEST_F(GamePlayHandlerTest, CheckpointDistanceShowsTheNextCheckpointInTensOfMetres) {
    struct Case {
        const char* name;
        int index;
        bool destroyed;
        bool career;
        const char* text;
    };
    // The checkpoint lies 123 units ahead and the display divides by ten, which gives 12.3. The
    // other rows must leave the text untouched instead of showing an old or invented distance.
    const Case cases[] = {
        {"next checkpoint", 1, false, true, "12.3 M"},
        {"index past the list", 2, false, true, "-"},
        {"checkpoint gone", 1, true, true, "-"},
        {"free play", 1, false, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        engine::Prefs::SetInt("gametype", c.career ? 0 : 1);
        engine::GameObject* hudObject = engine::GameObject::Create("HUD");
        // Kept inactive until the text is assigned, so code that runs on activation already finds
        // it.
        hudObject->SetActive(false);
        auto* hud = hudObject->AddComponent<KX_UIGameplayPanel>();
        auto* text = engine::GameObject::Create("CheckpointText")->AddComponent<engine::Text>();
        // A marker that the display does not produce itself: finding it again later means nothing
        // was written.
        text->text = "-";
        hud->checkpointDistanceTxt = text;
        hudObject->SetActive(true);

        MakeController();
        TheLevel* level = gph->levels[0].get();
        // Puts a level in place by hand, so the free play row fails on the race kind and not on a
        // missing level.
        if (!c.career) gph->theLevel = level;
        level->countCheckpointDistance = true;
        // The first checkpoint is behind the car and the second ahead, so using index 0 by mistake
        // would show a different distance.
        for (float z : {-50.0f, 123.0f}) {
            engine::GameObject* cp = engine::GameObject::Create("CheckPoint");
            cp->transform()->SetPosition({1.75f, 1, z});
            level->CheckPoints.push_back(cp);
        }
        level->checkPointIndex = c.index;
        // The list keeps its entry, but the reference is dead. The index is still in range, so a
        // range check alone would not catch this.
        if (c.destroyed) engine::DestroyImmediate(level->CheckPoints[1].get());
        // Same x and y as the checkpoints, which leaves z as the whole distance.
        MakeCar({1.75f, 1, 0});
        gph->CheckDistance();
        EXPECT_EQ(text->text, c.text);
    }
}

// The paid mark is saved under the level object's name, so it holds within a race and across a
// restart, and each level has its own.
TEST_F(GamePlayHandlerTest, BonusGoldIsPaidOncePerLevel) {
    MakeController(std::vector<LevelSpec>(2));
    TheLevel* level = gph->levels[0].get();
    level->bonusGold = 12;
    level->AddBonusGold();  // never ran: it reads its record by its object name now
    level->AddBonusGold();
    EXPECT_EQ(KX_API::GetGold(), 12);
    EXPECT_EQ(engine::Prefs::GetInt("TestLevel_0", 0), 1);

    RestartKeepingData();
    MakeController(std::vector<LevelSpec>(2));
    gph->levels[0]->bonusGold = 12;
    gph->levels[0]->AddBonusGold();
    gph->levels[1]->bonusGold = 5;
    gph->levels[1]->AddBonusGold();
    // Level 0 was paid its 12 before the restart and gets nothing more, while level 1 adds its 5:
    // 12 + 5 = 17.
    EXPECT_EQ(KX_API::GetGold(), 17);
}

// ---- spawning -----------------------------------------------------------------------------------------

class SpawnTest : public RaceTest {
protected:
    // Cars are created from these prefabs, so they must be registered before a test calls
    // SpawnCar.
    void SetUp() override {
        RaceTest::SetUp();
        RegisterPlayerCarPrefabs();
    }
    // The controller with a spawn point and the duel intro target, and a floor to stand on.
    void MakeStage() {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        auto* box = floor->AddComponent<engine::BoxCollider>();
        // Puts the top of the floor at y = 0 and stretches it from z = -500 to 4500, which covers
        // the spawn point at 5 and the intro target at 600.
        box->center = {0, -0.5f, 2000};
        box->size = {40, 1, 5000};
        MakeController();
        engine::GameObject* spawn = engine::GameObject::Create("SpawnLocation");
        // Three units above the floor and turned by 30 degrees on purpose: a car that merely
        // copied this transform would float and face sideways, and the spawn tests would notice.
        spawn->transform()->SetPosition({1.75f, 3, 5});
        spawn->transform()->SetEulerAngles({0, 30, 0});
        gph->spawnLocation = spawn->transform();
        engine::GameObject* target = engine::GameObject::Create("Target");
        // The tag marks this object as the target of the duel intro; the object's name is of no
        // importance.
        target->tag = "AITargetForPlayerCutScene";
        target->transform()->SetPosition({1.75f, 0, 600});
    }
};

// A career spawn finishes within the call, so the checks follow without a frame in between. Index
// 4 gives PlayerCar_05, as the prefab names count from 1.
TEST_F(SpawnTest, CareerCarStartsAtTheSpawnPointAt50MetresPerSecondWithoutControl) {
    int spawned = 0;
    auto token = KX_PlayerHandler::OnPlayerSpawned.Add([&](KX_PlayerHandler*) { ++spawned; });
    GameData::SetSelectedPlayerCarIndex(4);
    MakeStage();
    // Set beforehand so that the check for false below proves that spawning clears it.
    gph->gameStarted = true;
    gph->SpawnCar().Forget();
    // Removed before the first ASSERT, which could return early and leave a handler that refers to
    // a local counter.
    KX_PlayerHandler::OnPlayerSpawned.Remove(token);

    ASSERT_TRUE(gph->playerCar);
    EXPECT_EQ(gph->playerCar->gameObject()->name(), "PlayerCar_05(Clone)");
    EXPECT_EQ(spawned, 1);
    EXPECT_FALSE(gph->gameStarted) << "a spawned car waits for the start";
    auto* car = gph->playerCar.get();
    EXPECT_FALSE(car->carController->canControl);
    EXPECT_TRUE(car->carController->engineRunning);
    EXPECT_EQ(engine::VehicleSpawner::ActivePlayerVehicle(), car->carController.get());
    engine::Vector3 p = car->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 1.75f);
    EXPECT_FLOAT_EQ(p.z, 5);
    EXPECT_LT(p.y, 2) << "snapped to the floor";
    // The spawn point's 30 degree turn is dropped and the car faces straight down the road, in
    // line with its starting speed along z.
    EXPECT_FLOAT_EQ(engine::Quaternion::Angle(car->transform()->rotation(), engine::Quaternion::identity()),
                    0);
    EXPECT_FLOAT_EQ(car->rigid->velocity.z, 50);
    EXPECT_FLOAT_EQ(car->carController->maxEngineSoundVolume, 0.3f);

    gph->OnGameStart();
    EXPECT_TRUE(car->carController->canControl);
    EXPECT_TRUE(gph->gameStarted);
}

TEST_F(SpawnTest, CarIndexOutsideTheListFallsBackToTheFirstCar) {
    engine::LogCapture log;
    MakeStage();
    // The bad index is put in both places it could be read from, so neither offers a valid one to
    // fall back on.
    gph->selectedCarIndex = 57;
    engine::Prefs::SetInt(GameData::kSelectedCarKey, 57);
    gph->SpawnCar().Forget();
    ASSERT_TRUE(gph->playerCar);
    EXPECT_EQ(gph->playerCar->gameObject()->name(), "PlayerCar_01(Clone)");
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

// The shipped assets with the car list changed, while it lives.
class EditedCarList {
public:
    // Copies the whole asset folder, because the new root replaces the old one for all resources,
    // not just for the car list.
    explicit EditedCarList(const std::function<void(nlohmann::json& cars)>& edit)
        : previous_(engine::Resources::root()) {
        std::filesystem::copy(previous_, dir_.path(), std::filesystem::copy_options::recursive);
        auto list = engine::Resources::LoadJson("KX_PlayerCars");
        edit((*list)["cars"]);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the root is switched to it.
        std::ofstream(dir_.file("KX_PlayerCars.json")) << list->dump();
        engine::Resources::SetRoot(dir_.path().string());
    }
    // A destructor's body runs before its members are destroyed, so resources point at the old
    // folder again before dir_ goes away.
    ~EditedCarList() { engine::Resources::SetRoot(previous_); }

private:
    testsupport::TempDir dir_;
    std::string previous_;
};

// Car 0 is selected and spoiled in a different way per row. The log counts from 0 and the prefabs
// from 1, so "car 1" in the message and PlayerCar_02 are the same car.
TEST_F(SpawnTest, ACarThatCannotBeSpawnedIsReplacedByTheFirstUsableOne) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* raced;  // none: no car at all
    };
    const Case cases[] = {
        {"a bad name in car 0", [](nlohmann::json& c) { c[0]["vehicleName"] = nullptr; },
         "PlayerCar_02(Clone)"},
        {"a negative price in car 0", [](nlohmann::json& c) { c[0]["price"] = -1; }, "PlayerCar_02(Clone)"},
        {"a reversed top speed in car 0", [](nlohmann::json& c) { c[0]["maxSpeed"] = -1e9; },
         "PlayerCar_02(Clone)"},
        {"no cars", [](nlohmann::json& c) { c = nlohmann::json::array(); }, nullptr},
        {"no car can be spawned",
         [](nlohmann::json& c) {
             // Unlike the empty list, this one has entries, but none passes the check. The search
             // for a replacement must come to an end and leave no car.
             for (auto& car : c)
                 car["price"] = -1;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEngine();
        RegisterPlayerCarPrefabs();
        // Declared inside the loop so that the old assets return after each row, also when the row
        // leaves early through continue.
        EditedCarList edited(c.edit);
        GameData::SetSelectedPlayerCarIndex(0);
        engine::LogCapture log;
        MakeStage();
        gph->SpawnCar().Forget();
        EXPECT_EQ(KX_PlayerCars::HasUsableCar(), c.raced != nullptr);
        if (!c.raced) {
            EXPECT_FALSE(gph->playerCar);
            EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
            continue;
        }
        ASSERT_TRUE(gph->playerCar);
        EXPECT_EQ(gph->playerCar->gameObject()->name(), c.raced);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "car 1 is raced instead"));
    }
}

TEST_F(SpawnTest, TrialDriveUsesTheGarageCar) {
    // The two selections differ, so the result tells which one was read: the garage index 6 gives
    // PlayerCar_07, while index 1 would give PlayerCar_02.
    UserData::SetTryNow(true);
    GameData::SetSelectedPlayerCarIndex(1);
    GameData::SetGarageSelectedPlayerCarIndex(6);
    MakeStage();
    gph->SpawnCar().Forget();
    ASSERT_TRUE(gph->playerCar);
    EXPECT_EQ(gph->playerCar->gameObject()->name(), "PlayerCar_07(Clone)");
    EXPECT_EQ(gph->theLevel.get(), gph->tryNowLevel.get());
}

// The player's car is spawned and hidden while a copy driven by the AI plays the intro. After
// eight real seconds the copy is destroyed and the hidden car becomes the active vehicle.
TEST_F(SpawnTest, DuelIntroDrivesACopyForEightRealSecondsThenHandsOver) {
    std::vector<std::string> spawned;
    auto token = KX_PlayerHandler::OnPlayerSpawned.Add(
        [&](KX_PlayerHandler* p) { spawned.push_back(p->gameObject()->name()); });
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);
    MakeStage();
    // The task is kept here instead of forgotten, so the test can ask whether the intro is still
    // running. The call returns at its first wait, with both cars already in place.
    engine::Task<> spawn = gph->SpawnCar();
    engine::Ref<KX_PlayerHandler> player = gph->playerCar;
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    // A Ref reads as false once its object is destroyed, which is how the end of the copy is
    // checked later without touching freed memory.
    engine::Ref<engine::VehicleController> copy = engine::VehicleSpawner::ActivePlayerVehicle();
    ASSERT_TRUE(copy);
    ASSERT_NE(copy.get(), player->carController.get());
    // The copy starts 4.5 behind the spawn point: 5 - 4.5 = 0.5.
    EXPECT_FLOAT_EQ(copy->transform()->position().z, 5 - 4.5f);
    EXPECT_FLOAT_EQ(copy->topSpeed, 233);
    EXPECT_EQ(copy->gearCount, 1);
    EXPECT_TRUE(copy->canControl);
    auto* ai = copy->GetComponent<engine::VehicleAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_FLOAT_EQ(ai->startFollowDistance, 1000);
    EXPECT_FLOAT_EQ(ai->stopFollowDistance, 10);

    engine::Time::SetTimeScale(0);  // real time drives the intro
    // Ends 0.1 s before the handover. The 0.3 s that follow bring the total to 8.2 s and pass the
    // eight second limit.
    Seconds(7.9f, 0.1f);
    EXPECT_TRUE(copy);
    EXPECT_FALSE(spawn.IsCompleted());
    engine::Time::SetTimeScale(1);
    Seconds(0.3f, 0.1f);
    KX_PlayerHandler::OnPlayerSpawned.Remove(token);

    EXPECT_TRUE(spawn.IsCompleted());
    EXPECT_FALSE(copy) << "the copy is destroyed";
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_EQ(engine::VehicleSpawner::ActivePlayerVehicle(), player->carController.get());
    // The real car, the copy (built from the same template) and the real car again.
    EXPECT_EQ(spawned, (std::vector<std::string>{"PlayerCar_01(Clone)", "PlayerCar_01(Clone)",
                                                 "PlayerCar_01(Clone)"}));
}

TEST_F(SpawnTest, DuelIntroOutlivedByItsSceneTouchesNothing) {
    engine::SceneManager::RegisterScene(7, "Empty", [](engine::Scene&) {});
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);
    // Loaded before the stage is built, so the controller and the cars belong to this scene and go
    // away with it.
    engine::SceneManager::LoadSceneNow(7);
    MakeStage();
    engine::Task<> spawn = gph->SpawnCar();
    Seconds(1, 0.1f);
    // Loading the same scene again one second into the intro destroys the controller and both cars
    // while the spawn task is still waiting.
    engine::SceneManager::LoadSceneNow(7);
    // Brings the total to nine seconds, past the point where the intro would have handed over, so
    // a task that was still alive would reach for the destroyed cars here.
    Seconds(8, 0.1f);
    EXPECT_TRUE(spawn.IsCanceled()) << "the spawn ends with its controller";
    // An exception inside the task would be stored there and not thrown at the test, so it has to
    // be asked for.
    EXPECT_FALSE(spawn.IsFaulted());
}

}  // namespace
}  // namespace race_test
