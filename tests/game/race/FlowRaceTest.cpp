// Whole races in the race scene with its screens, driven only by pointer events and the clock: a
// career level won by its objective, a crash, a time-out, the pause popup, and the doubled cash.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/physics/Physics.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/SdkMode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPluginScript.h"
#include "game/ads/EventManager.h"
#include "game/ads/HybridAdManager.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/ScoreCounter.h"
#include "game/race/CountDownUI.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/KX_UIGameOverPanel.h"
#include "game/race/LevelFailedUI.h"
#include "game/race/TimeLeftUI.h"
#include "scenes/BootScene.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

using race_test::RaceEvents;

constexpr int kNearMissLevel = 1;  // six near misses in 90 s, no course

class FlowRaceTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Traffic passes through the car: these races are about the screens, not the crash rules.
        engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer);
    }
    void TearDown() override {
        engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer, false);
        FlowTest::TearDown();
    }

    KX_GamePlayHandler* Race() { return KX_GamePlayHandler::Instance(); }
    bool Started() { return Race() && Race()->gameStarted; }

    // The start cut scene and the countdown run by themselves; the race then starts.
    void WaitForStart() {
        ASSERT_TRUE(RunUntil([&] { return Started(); }, 12)) << "the race never started";
        ASSERT_TRUE(Race()->playerCar);
    }
    // Runs until the race end; returns the real time it happened.
    double WaitForEnd(RaceEvents& events, float maxSeconds) {
        EXPECT_TRUE(RunUntil([&] { return !events.deaths.empty(); }, maxSeconds)) << "the race never ended";
        return engine::Time::realtimeSinceStartup();
    }
    // Time runs until five real seconds after the end, and stands from then on.
    void ExpectTimeStopsFiveSecondsAfter(double endAt) {
        RunUntil([&] { return engine::Time::realtimeSinceStartup() >= endAt + 4.9; }, 6);
        EXPECT_GT(engine::Time::timeScale(), 0) << "time stood before the five seconds were up";
        RunUntil([&] { return engine::Time::realtimeSinceStartup() >= endAt + 5.2; }, 1);
        EXPECT_EQ(engine::Time::timeScale(), 0);
    }

    static engine::GameObject* ResultsButton(const char* name) {
        return Named(std::string("PopupCanvas/FinalResultsUI/Card/Buttons/") + name);
    }
    static engine::GameObject* FailureButton(const char* name) {
        return Named(std::string("PopupCanvas/LevelFailedUI/Card/Buttons/") + name);
    }
    static engine::GameObject* PauseButton(const char* name) {
        return Named(std::string("PopupCanvas/PausedUI/Card/") + name);
    }
    static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }

    // Drives the level's car until the race controller ends it by the objective.
    void WinNearMissLevel(RaceEvents& events, double& endAt) {
        LoadCareerRace(kNearMissLevel);
        WaitForStart();
        endAt = WaitForEnd(events, 90);
        ASSERT_EQ(events.deaths.size(), 1u);
        ASSERT_FALSE(events.deaths[0].failed);
        EXPECT_TRUE(Race()->hasEnded) << "ended by the level's objective";
    }
};

TEST_F(FlowRaceTest, CareerLevelWonByItsObjectiveShowsTheCountedSumsPaysOnceAndNextOpensTheLevelMap) {
    RaceEvents events;
    const int cashBefore = KX_API::GetCurrency();
    double endAt = 0;
    WinNearMissLevel(events, endAt);
    const auto sums = events.deaths[0].sums;
    const int total = std::accumulate(sums.begin(), sums.end(), 0);
    EXPECT_GT(sums[1], 0) << "near misses earned cash";

    KX_UIGameOverPanel* panel = KX_UIGameOverPanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(Named("PopupCanvas/GameOverPanel/ContentEarly/SuccessBanner")));
    ExpectTimeStopsFiveSecondsAfter(endAt);
    RunUntil([&] { return engine::Time::realtimeSinceStartup() >= endAt + 6.5; }, 2);

    // The four money counters counted up to the four sums; the figures and the total are written.
    const engine::Ref<ScoreCounter>* counters[] = {&panel->totalDistanceMoney, &panel->totalNearMissMoney,
                                                   &panel->totalOverspeedMoney,
                                                   &panel->totalOppositeDirectionMoney};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(*counters[i]);
        EXPECT_EQ((*counters[i])->targetScore, sums[i]) << i;
        EXPECT_EQ((*counters[i])->scoreText->text, std::to_string(sums[i])) << i;
    }
    EXPECT_EQ(panel->totalMoney->text, std::to_string(total));
    EXPECT_EQ(panel->totalNearMiss->text, std::to_string(Race()->playerCar->nearMisses));
    EXPECT_EQ(engine::Prefs::GetInt("currentcash", -1), total);
    EXPECT_EQ(KX_API::GetCurrency(), cashBefore + total) << "credited once, at the race end";
    EXPECT_FALSE(Shown(ResultsButton("PlayAgain")));

    UserData::SetGoToLevelSelection(false);
    Click(ResultsButton("Next"));
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == kMenuScene; }, 3));
    EXPECT_TRUE(UserData::GoToLevelSelection());
    EXPECT_EQ(KX_API::GetCurrency(), cashBefore + total);
}

// The start cut scene drives the car up the road before distance starts counting: the course's
// gates start where the counting does, so a "cover 1 km" level ends after a driven kilometre.
TEST_F(FlowRaceTest, ADistanceLevelEndsAtItsGateOnceItsDistanceIsCovered) {
    constexpr int kDistanceLevel = 0;  // cover 1.0 km, one way: a final checkpoint at the end
    RaceEvents events;
    LoadCareerRace(kDistanceLevel);
    WaitForStart();
    ASSERT_TRUE(Race()->theLevel && Race()->theLevel->countDistance);
    const float target = Race()->theLevel->distanceToCover;
    ASSERT_FALSE(Race()->theLevel->CheckPoints.empty());
    engine::Ref<engine::GameObject> endGate = Race()->theLevel->CheckPoints.back();
    engine::Ref<KX_PlayerHandler> car = Race()->playerCar;
    const float startZ = car->transform()->position().z;
    EXPECT_GT(startZ, 50) << "the cut scene drove the car past the start line";
    EXPECT_NEAR(endGate->transform()->position().z - startZ, target * 1000, 1);

    WaitForEnd(events, 120);
    ASSERT_EQ(events.deaths.size(), 1u);
    EXPECT_FALSE(events.deaths[0].failed);
    EXPECT_GE(car->distance, target - 0.03f) << "ended before the distance was covered";
}

// Every sound a whole race asks for (the countdown, the checkpoints, the shutter, the results) has
// its clip: a request without one plays nothing.
TEST_F(FlowRaceTest, EverySoundARaceRequestsHasItsClip) {
    engine::AudioManager::ClearRequests();
    RaceEvents events;
    LoadCareerRace(0);
    WaitForStart();
    WaitForEnd(events, 120);
    RunUntil([] { return false; }, 7);
    EXPECT_GT(engine::AudioManager::RequestCount(CountDownUI::kSound), 0);
    for (const engine::SoundRequest& r : engine::AudioManager::requests())
        EXPECT_TRUE(r.played) << r.request;
}

TEST_F(FlowRaceTest, ACrashShowsTheFailureScreenAndPlayAgainReloadsTheRace) {
    engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer, false);  // this race hits traffic
    RaceEvents events;
    LoadCareerRace(kNearMissLevel);
    WaitForStart();
    const int64_t firstRoot = RootId();
    const double endAt = WaitForEnd(events, 90);
    ASSERT_EQ(events.deaths.size(), 1u);
    ASSERT_TRUE(events.deaths[0].failed);
    ASSERT_EQ(events.deaths[0].reason, KX_PlayerHandler::LevelFailedReason::CRASHED);
    EXPECT_EQ(events.carHits.size(), 6u) << "the sixth hard hit wrecks the car";

    // The failure banner for three seconds, then the failure popup with the crash as its reason.
    engine::GameObject* popup = Named("PopupCanvas/LevelFailedUI");
    RunUntil([&] { return engine::Time::realtimeSinceStartup() >= endAt + 2.8; }, 3);
    EXPECT_TRUE(Shown(Named("PopupCanvas/GameOverPanel/ContentEarly/FailureBanner")));
    EXPECT_FALSE(Shown(popup));
    ExpectTimeStopsFiveSecondsAfter(endAt);
    EXPECT_FALSE(Shown(Named("PopupCanvas/GameOverPanel/ContentEarly")));
    EXPECT_TRUE(Shown(popup));
    EXPECT_TRUE(Shown(Named("PopupCanvas/LevelFailedUI/Card/CrashedReason")));
    EXPECT_FALSE(Shown(Named("PopupCanvas/LevelFailedUI/Card/TimeOutReason")));
    EXPECT_FALSE(Shown(Named("PopupCanvas/FinalResultsUI")));

    Click(FailureButton("Restart"));
    ASSERT_TRUE(RunUntil([&] { return Root() && RootId() != firstRoot; }, 3))
        << "the race scene was not reloaded";
    EXPECT_EQ(ActiveScene(), kRaceSceneIndex);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// Once the race has ended the pause button is gone (its resume would run the stopped results
// screen again), and a trial drive's timer no longer runs out into the menu over the results.
TEST_F(FlowRaceTest, AnEndedRaceCanNeitherBePausedNorLeftByItsTimer) {
    RaceEvents events;
    double endAt = 0;
    WinNearMissLevel(events, endAt);
    EXPECT_FALSE(Shown(Named("RaceCanvas/GameplayUI/Pause"))) << "after an objective ending";

    FreshEngine();
    UserData::SetTryNow(true);
    RaceEvents trialEvents;
    LoadCareerRace(kNearMissLevel);
    WaitForStart();
    Root()->timeLeftUI->timeLeft = 1;
    Race()->playerCar->GameFailed(KX_PlayerHandler::LevelFailedReason::CRASHED);
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(ActiveScene(), kRaceSceneIndex) << "the timer ran out into the menu";
    EXPECT_GT(Root()->timeLeftUI->timeLeft, 0);
    UserData::SetTryNow(false);
}

TEST_F(FlowRaceTest, TheTimerRunningOutFailsTheRaceAndHomeGoesToTheMenu) {
    // A free time-attack race: no objective, the timer's own ten seconds.
    engine::Prefs::SetInt("gametype", 1);
    engine::Prefs::SetInt("SelectedModeIndex", static_cast<int>(KX_GamePlayHandler::Mode::TimeAttack));
    GameData::SetSelectedPlayerCarIndex(0);
    engine::SceneManager::LoadSceneNow(kRaceSceneIndex);
    Frames(1);
    RaceEvents events;
    WaitForStart();
    const double endAt = WaitForEnd(events, 15);
    ASSERT_EQ(events.deaths.size(), 1u);
    EXPECT_TRUE(events.deaths[0].failed);
    EXPECT_EQ(events.deaths[0].reason, KX_PlayerHandler::LevelFailedReason::TIMEOUT);
    EXPECT_EQ(Named("RaceCanvas/GameplayUI/TimeLeft/TimerPanel/Time")->GetComponent<engine::Text>()->text, "0.0");

    ExpectTimeStopsFiveSecondsAfter(endAt);
    EXPECT_TRUE(Shown(Named("PopupCanvas/LevelFailedUI/Card/TimeOutReason")));
    EXPECT_FALSE(Shown(Named("PopupCanvas/LevelFailedUI/Card/CrashedReason")));
    RunUntil([&] { return Shown(FailureButton("Home")); }, 2);
    Click(FailureButton("Home"));
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == kMenuScene; }, 3));
}

TEST_F(FlowRaceTest, PauseStopsTimeUntilResumedAndItsRestartAndHomeLeaveAtOnce) {
    LoadCareerRace(kNearMissLevel);
    WaitForStart();
    engine::Ref<KX_PlayerHandler> car = Race()->playerCar;
    engine::GameObject* popup = Named("PopupCanvas/PausedUI");
    auto pause = [&] {
        Click(Named("RaceCanvas/GameplayUI/Pause"));
        ASSERT_EQ(engine::Time::timeScale(), 0);
        EXPECT_TRUE(engine::AudioListener::pause());
        ASSERT_TRUE(RunUntil([&] { return Shown(PauseButton("Resume")); }, 1))
            << "the popup opens on real time";
    };

    pause();
    const float distance = car->distance;
    const float timeLeft = Root()->timeLeftUI->timeLeft;
    Frames(60);
    EXPECT_EQ(car->distance, distance);
    EXPECT_EQ(Root()->timeLeftUI->timeLeft, timeLeft);
    Click(PauseButton("Resume"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
    Frames(30);
    EXPECT_GT(car->distance, distance);
    EXPECT_LT(Root()->timeLeftUI->timeLeft, timeLeft);
    EXPECT_FALSE(Shown(popup)) << "closed after its reverse sweep";

    const int64_t firstRoot = RootId();
    pause();
    Click(PauseButton("Restart"));
    ASSERT_TRUE(Root() && RootId() != firstRoot) << "the race scene is reloaded at once";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());

    Frames(1);
    WaitForStart();
    pause();
    Click(PauseButton("Home"));
    EXPECT_EQ(ActiveScene(), kMenuScene);
}

// The doubled cash is shown and paid only for a rewarded ad that completed; it is paid on the
// standing results screen and saved there, so quitting from it keeps it.
TEST_F(FlowRaceTest, TheDoubledCashIsPaidOnlyWhenTheRewardedAdCompleted) {
    enum class Ad { NoneReady, Skipped, Completed };
    for (Ad ad : {Ad::NoneReady, Ad::Skipped, Ad::Completed}) {
        SCOPED_TRACE(static_cast<int>(ad));
        FreshEngine();
        engine::SdkMode::ForceLocal(false);
        VelquinPlugin::EventManager::Clear();
        auto& rewarded = engine::MediationSdk::Get().rewarded;
        if (ad == Ad::NoneReady) rewarded.loads.SetDefault(engine::AdLoadResult::Hold);
        if (ad == Ad::Skipped) rewarded.autoFinish = false;
        scenes::RegisterBootScene();
        engine::SceneManager::LoadSceneNow(scenes::kBootSceneName);
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == kMenuScene; }, 10))
            << "the start-up never handed over";
        ASSERT_NE(AdsPluginScript::Instance(), nullptr);
        const int cashBefore = KX_API::GetCurrency();

        RaceEvents events;
        double endAt = 0;
        WinNearMissLevel(events, endAt);
        const auto sums = events.deaths[0].sums;
        const int total = std::accumulate(sums.begin(), sums.end(), 0);
        ExpectTimeStopsFiveSecondsAfter(endAt);
        engine::GameObject* doubleButton = Named("PopupCanvas/FinalResultsUI/Card/DoubleCash");
        ASSERT_TRUE(RunUntil([&] { return Shown(doubleButton); }, 3));
        KX_UIGameOverPanel* panel = KX_UIGameOverPanel::Instance();
        EXPECT_EQ(panel->totalMoney->text, std::to_string(total));

        Click(doubleButton);
        if (ad == Ad::Skipped) {
            Frames(5);
            for (auto& r : rewarded.loadRequests())
                if (rewarded.IsShowing(r.id)) rewarded.Finish(r.id, false);
            Frames(5);
            rewarded.autoFinish = true;
        }
        Frames(60);
        const bool paid = ad == Ad::Completed;
        EXPECT_EQ(panel->doubled(), paid);
        EXPECT_EQ(panel->totalMoney->text, std::to_string(paid ? 2 * total : total));
        EXPECT_EQ(KX_API::GetCurrency(), cashBefore + (paid ? 2 * total : total)) << "paid while time stands";
        EXPECT_EQ(engine::Time::timeScale(), 0);

        Click(ResultsButton("Next"));
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == kMenuScene; }, 3));
        Frames(60);
        EXPECT_EQ(KX_API::GetCurrency(), cashBefore + (paid ? 2 * total : total)) << "and only once";
        engine::SdkMode::ForceLocal(std::nullopt);
        VelquinPlugin::EventManager::Clear();
    }
}

}  // namespace
}  // namespace flowtest
