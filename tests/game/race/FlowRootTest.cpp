// The race scene root and the cut-scene manager in the race scene: the start flow, the finish cut
// scene and photo, the first-clear bonus, the global speed, the hand-offs and the duel start.
#include <gtest/gtest.h>

#include "engine/anim/Director.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/KX_API.h"
#include "game/race/CheckPoint.h"
#include "game/race/CountDownUI.h"
#include "game/race/CutSceneManager.h"
#include "game/race/GameplayUI.h"
#include "game/race/KX_TrafficPooling.h"
#include "game/race/KX_UIGameOverPanel.h"
#include "game/race/ShutterUI.h"
#include "game/race/StartBoostUI.h"
#include "game/race/TimeLeftUI.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

using race_test::RaceEvents;

constexpr int kNearMissLevel = 1;  // six near misses in 90 s; bonus 5 gold with 10 s left

// Shared helpers for races that run through real frames. Collisions between layer 0 and the
// traffic layer are off, so brushing a traffic car cannot end a run that the tests drive for many
// seconds. That switch and the screen reader are engine-wide state, so TearDown puts both back
// before the base class takes its turn.
class FlowRootTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer);
    }
    void TearDown() override {
        // A test's reader captures loop locals by reference, so it must not stay installed once
        // the test body has returned.
        engine::ScreenCapture::SetReader(nullptr);
        engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer, false);
        FlowTest::TearDown();
    }
    KX_GamePlayHandler* Race() { return KX_GamePlayHandler::Instance(); }
    // A missing controller counts as not started, which lets the helper be polled at any moment of
    // a load.
    bool Started() { return Race() && Race()->gameStarted; }
    // The sound request count is the only sign of a countdown used here. It keeps adding up, so
    // tests read it first and compare against that reading.
    int CountDowns() { return engine::AudioManager::RequestCount(CountDownUI::kSound); }
    float ControlsAlpha() { return Root()->gameplayUI->GetComponent<engine::CanvasGroup>()->alpha; }
    // Into the race, past the cut scene and the countdown.
    void StartRace(int level = kNearMissLevel) {
        // Career races loaded with the default tutorial index 3 get the short cut scene plus the
        // countdown, and both must fit into the 12 real seconds allowed. A failed ASSERT leaves
        // just this helper, so the calling test still runs on.
        LoadCareerRace(level);
        ASSERT_TRUE(RunUntil([&] { return Started(); }, 12));
    }
};

// Tutorial index 0 is the special case: it gets the long cut scene and starts as soon as that
// ends. Index 1 is the nearest value that must already behave like index 3, with the short cut
// scene and a countdown before the start.
TEST_F(FlowRootTest, TheFirstTutorialRacePlaysTheLongCutSceneAndStartsWithoutCountdown) {
    struct Case {
        int tutorial;
        bool longCutScene, countdown;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{3, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "tutorial index " << c.tutorial);
        FreshEngine();
        const int countDowns = CountDowns();
        LoadCareerRace(kNearMissLevel, c.tutorial);
        // The raw pointer is good for this pass alone, because the next pass builds a new scene
        // with its own director.
        engine::Director* director = Root()->cutSceneManager->playableDirector.get();
        EXPECT_EQ(director->playableAsset,
                  c.longCutScene ? RaceStartCutSceneLong() : RaceStartCutSceneShort());
        Frames(1);
        EXPECT_TRUE(Named("CinemaCanvas/LetterBox")->activeSelf()) << "the cut scene's start shows the bars";
        EXPECT_EQ(ControlsAlpha(), 0) << "and hides the controls";

        // The race starts at the end of the countdown when there is one, else at the cut scene's end.
        ASSERT_TRUE(RunUntil([&] { return !director->isPlaying(); }, 10));
        // Read in the frame where the director stops. Without a countdown the race must be running
        // by now; with one, the sound has just been requested and the start is still to come.
        EXPECT_EQ(Started(), !c.countdown);
        EXPECT_EQ(CountDowns(), countDowns + (c.countdown ? 1 : 0));
        if (c.countdown) {
            EXPECT_FALSE(Race()->playerCar->carController->canControl) << "no control during the countdown";
            ASSERT_TRUE(RunUntil([&] { return Started(); }, 4));
        }
        EXPECT_EQ(ControlsAlpha(), 1);
        EXPECT_TRUE(Root()->timeLeftUI->startTimer);
        EXPECT_TRUE(Race()->playerCar->carController->canControl);
    }
}

// These events are static and outlive the scene, so a handler left behind would later be called on
// a destroyed screen. Comparing subscriber counts before loading and after leaving the race finds
// such leftovers.
TEST_F(FlowRootTest, EverySubscriptionOfTheScreensEndsWithTheScene) {
    auto counts = [] {
        return std::vector<size_t>{KX_PlayerHandler::OnPlayerSpawned.count(),
                                   KX_PlayerHandler::OnPlayerDied.count(),
                                   KX_PlayerHandler::OnCarHit.count(),
                                   KX_PlayerHandler::OnLevelCompleteForTheFirstTime.count(),
                                   GameplayUI::OnPauseButtonClicked.count(),
                                   CheckPoint::OnTimerAddRequest.count(),
                                   KX_GamePlayHandler::OnPaused.count(),
                                   engine::VehicleController::OnNitroUpdated.count()};
    };
    const auto before = counts();
    LoadCareerRace(kNearMissLevel);
    // Guards against an empty pass: if loading subscribed nothing, the equality at the end would
    // hold without proving anything. It needs just one of the counts to differ.
    EXPECT_NE(counts(), before);
    engine::SceneManager::LoadSceneNow(kMenuScene);
    EXPECT_EQ(counts(), before);
}

// Follows one finish from the checkpoint to the end of the race. Calling GameOver on the scene
// root clears the traffic and locks the controls at once, while the death event that ends the race
// comes seconds later, after the cut scene and the photo.
TEST_F(FlowRootTest, TheFinalCheckpointPlaysTheFinishThenThePhotoThenEndsTheRaceInSuccess) {
    struct Case {
        const char* what;
        float timeLeft;  // at the final checkpoint
        bool photoFails;
    };
    // With 0.5 s left the timer would expire before the cut scene is over, yet the result must
    // stay a success. A failed photo must not hold up the end of the race either.
    const Case cases[] = {{"time to spare", 30, false},
                          {"the timer runs out during the cut scene", 0.5f, false},
                          {"the photo fails", 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEngine();
        // The photo shows the finish, not the white of the shutter flash.
        bool flashInPhoto = false;
        // The reader runs at the moment of capture, so it can look at the scene as the photo would
        // see it. The flag stays set once a capture has met an active flash, and a null return
        // plays a failed capture.
        engine::ScreenCapture::SetReader([&] {
            ShutterUI* shutter = engine::FindObjectOfType<ShutterUI>();
            engine::Transform* flash = shutter ? shutter->transform()->Find("Flash") : nullptr;
            flashInPhoto = flashInPhoto || (flash && flash->gameObject()->activeInHierarchy());
            return c.photoFails ? nullptr : std::make_shared<engine::Texture2D>(16, 9);
        });
        StartRace();
        // Recording begins after the race has started, so the list holds just what the finish
        // causes.
        RaceEvents events;
        engine::LogCapture cap;
        // Set after the start, while the timer is already counting, so the short case runs down
        // during the finish.
        Root()->timeLeftUI->timeLeft = c.timeLeft;
        const int shutters = engine::AudioManager::RequestCount(GameSceneFacade::kShutterSound);

        Root()->GameOver();
        EXPECT_TRUE(Root()->finishStarted());
        EXPECT_TRUE(KX_TrafficPooling::Instance()->_trafficCars.empty()) << "the traffic goes";
        EXPECT_FALSE(Named("RaceCanvas/GameplayUI/Pause")->activeSelf()) << "the controls are locked";
        EXPECT_FALSE(Root()->gameplayUI->leftButton->interactable);
        Root()->GameOver();  // the checkpoint again: one finish only
        ASSERT_TRUE(RunUntil([&] { return !events.deaths.empty(); }, 6));
        ASSERT_EQ(events.deaths.size(), 1u);
        EXPECT_FALSE(events.deaths[0].failed) << "the finish was reached";
        EXPECT_EQ(engine::AudioManager::RequestCount(GameSceneFacade::kShutterSound), shutters + 1);
        EXPECT_FALSE(flashInPhoto) << "the picture is taken before the flash shows";
        const std::string& photo = Root()->gameOverPanel->caputureImage->sprite;
        if (c.photoFails) {
            EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Failed to capture the screenshot."));
            EXPECT_TRUE(photo.empty());
        } else {
            EXPECT_TRUE(cap.Contains(engine::LogLevel::Info,
                                     "Screenshot captured and assigned to the Image component!"));
            EXPECT_EQ(photo, KX_UIGameOverPanel::kPhotoSprite);
            // The image holds a sprite name, not the texture, so the name must also resolve among
            // the runtime sprites or nothing could be drawn.
            EXPECT_NE(engine::RuntimeSprites::Find(photo), nullptr);
        }
        // The extra frames give a second finish, from the repeated GameOver or the expired timer,
        // the time to show up as another death.
        Frames(120);
        EXPECT_EQ(events.deaths.size(), 1u);
    }
}

// The crash comes first, so the later checkpoint call must be ignored: no cut scene and no second
// death in 240 frames. The steering button tells the two kinds of lock apart, since a finish would
// disable it, while the pause button disappears in both cases.
TEST_F(FlowRootTest, NoFinishCutSceneForARaceThatAlreadyEnded) {
    StartRace();
    RaceEvents events;
    Race()->playerCar->GameFailed(KX_PlayerHandler::LevelFailedReason::CRASHED);
    Root()->GameOver();
    EXPECT_FALSE(Root()->finishStarted());
    Frames(240);
    EXPECT_EQ(events.deaths.size(), 1u);
    EXPECT_TRUE(Root()->gameplayUI->leftButton->interactable) << "no finish locked the controls";
    EXPECT_FALSE(Named("RaceCanvas/GameplayUI/Pause")->activeSelf()) << "the ended race cannot be paused";
}

// The limit is inclusive: exactly 10 s left pays the level's 5 gold and 9.9 s pays nothing. The
// saved key marks the bonus as paid, and the results panel must show the same amount that reached
// the account.
TEST_F(FlowRootTest, AFirstClearWithTheBonusTimeLeftPaysTheLevelsBonusGoldOnce) {
    struct Case {
        float timeLeft;
        bool paid;
    };
    for (Case c : {Case{10, true}, Case{9.9f, false}}) {
        SCOPED_TRACE(::testing::Message() << c.timeLeft << " s left");
        FreshEngine();
        StartRace();
        const int gold = KX_API::GetGold();
        Root()->timeLeftUI->timeLeft = c.timeLeft;
        // Without the stop, the frames that follow would take the 10 s below the limit and the
        // paying case would fail.
        Root()->timeLeftUI->StopTimer();
        // Ends the race on the player directly, which skips the finish cut scene and its wait.
        Race()->playerCar->GameOver().Forget();
        Frames(2);
        EXPECT_EQ(KX_API::GetGold(), gold + (c.paid ? 5 : 0));
        EXPECT_EQ(engine::Prefs::GetInt(GameSceneFacade::kBonusKey, 0), c.paid ? 1 : 0);
        EXPECT_EQ(Root()->gameOverPanel->gold_txt->text, c.paid ? "5" : "0");
    }
}

// Pitch is scaled from each source's own value, so 1.5 becomes 0.75 at half speed and returns to
// 1.5, not to a common 1.
TEST_F(FlowRootTest, TheGlobalSpeedScalesTimeAndEachPresentSourcesOwnPitch) {
    StartRace();
    auto source = [](const char* name, float pitch) {
        auto* s = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        s->pitch = pitch;
        return s;
    };
    engine::AudioSource* engineSound = source("EngineSound", 1.5f);
    engine::AudioSource* plain = source("Plain", 1);
    Root()->SetGlobalSpeed(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(engineSound->pitch, 0.75f);
    EXPECT_FLOAT_EQ(plain->pitch, 0.5f);
    // Created while the speed is 0.5, so it was not slowed down. Going back to full speed must
    // leave it at 1; dividing its pitch by the old speed would give 2.
    engine::AudioSource* later = source("Later", 1);
    Root()->SetGlobalSpeed(1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engineSound->pitch, 1.5f);
    EXPECT_FLOAT_EQ(plain->pitch, 1);
    EXPECT_FLOAT_EQ(later->pitch, 1);
}

TEST_F(FlowRootTest, NextGoesOnToTheNextTutorialRaceOrToTheMenuOnceTheScreenIsCovered) {
    struct Case {
        int tutorial, scene;
    };
    // Indices 0 and 1 lead to another race and 3 leads to the menu. Both outcomes change the root
    // id, since the menu has no race root and reads as 0.
    for (Case c : {Case{0, kRaceSceneIndex}, Case{1, kRaceSceneIndex}, Case{3, kMenuScene}}) {
        SCOPED_TRACE(::testing::Message() << "tutorial index " << c.tutorial);
        FreshEngine();
        LoadCareerRace(kNearMissLevel, c.tutorial);
        const int64_t first = RootId();
        // With game time stopped, a fade that ran on scaled time would not end and the next scene
        // would not load.
        engine::Time::SetTimeScale(0);  // as on the results screen
        auto next = Root()->NextButton();
        Frames(12);  // the fade takes 0.6 s of real time
        EXPECT_EQ(RootId(), first) << "nothing loads before the screen is covered";
        ASSERT_TRUE(RunUntil([&] { return RootId() != first; }, 2));
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

TEST_F(FlowRootTest, ADuelCountdownWaitsForTheIntroDriveAndThenForTheStartPedal) {
    // LoadCareerRace leaves the selected game mode alone, so the duel choice made here survives
    // the load.
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);
    const int countDowns = CountDowns();
    LoadCareerRace(kNearMissLevel);
    engine::Ref<KX_PlayerHandler> car = Race()->playerCar;
    ASSERT_TRUE(car);
    // The condition cannot come true, so this just lets 6 real seconds pass and the result is of
    // no interest. The intro drive lasts 8, so the checks below fall inside it, and the next wait
    // of up to 4 s reaches past its end.
    RunUntil([&] { return false; }, 6);
    EXPECT_EQ(CountDowns(), countDowns) << "the car is still hidden behind the intro drive";
    EXPECT_FALSE(car->gameObject()->activeSelf());
    // After the intro drive the start pedal is offered; its first click starts the countdown.
    ASSERT_TRUE(RunUntil([&] { return Root()->startBoostUI->gameObject()->activeInHierarchy(); }, 4));
    EXPECT_TRUE(car->gameObject()->activeSelf());
    // Half a minute of patience is not needed: thirty frames without a click are enough to show
    // that the countdown does not start by itself.
    Frames(30);
    EXPECT_EQ(CountDowns(), countDowns);
    Click(Root()->startBoostUI->raceButton->gameObject());
    EXPECT_EQ(CountDowns(), countDowns + 1);
    Click(Root()->startBoostUI->raceButton->gameObject());
    EXPECT_EQ(CountDowns(), countDowns + 1) << "only the first click starts it";
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 4));
    EXPECT_TRUE(car->carController->canControl);
    EXPECT_EQ(ControlsAlpha(), 0) << "a duel shows the controls three seconds after the start";
    // The result is dropped because the next line makes the same check with a clearer failure.
    // Four seconds leave room for the three second delay.
    RunUntil([&] { return ControlsAlpha() == 1; }, 4);
    EXPECT_EQ(ControlsAlpha(), 1);
}

}  // namespace
}  // namespace flowtest
