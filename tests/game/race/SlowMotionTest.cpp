// Slow motion on the manual clock: the glides of the time scale, the physics step and the look's
// weight, their order with the race root's reaction, and how the clocks are given back at the race
// end, a pause and a scene change.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/render/PostProcessVolume.h"
#include "game/race/CarRotation.h"
#include "game/race/SlowMoButtonUI.h"
#include "game/race/SlowMoManager.h"
#include "tests/support/EngineTest.h"

namespace {

// Every wait is a whole number of these frames, so the half-second glide takes 30 steps and a
// scale can be worked out by counting frames.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSideScene = 93;

class SlowMotionTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    void TearDown() override {
        // A test that stops early may leave time slowed, so the scale goes back to 1 before the
        // base class tears the engine down.
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    // The manager with its look, and the race root's reaction to its start: time and pitch to 0.5.
    void Build() {
        engine::GameObject* go = engine::GameObject::Create("SlowMoManager");
        look = go->AddComponent<engine::PostProcessVolume>();
        // A start value other than 0, so that a later weight of 0 shows the manager has set it.
        look->weight = 0.7f;
        manager = go->AddComponent<SlowMoManager>();
        manager->postProcessVolume = look;
        // The sound count is read inside the handler, because after the toggle has returned it
        // could no longer tell whether the sound or the event came first.
        manager->OnSlowMoStart.Add(manager, [this] {
            engine::Time::SetTimeScale(0.5f);
            ++starts;
            startSoundsAtEvent = engine::AudioManager::RequestCount(SlowMoManager::kStartSound);
        });
        manager->OnSlowMoEnd.Add(manager, [this] {
            engine::Time::SetTimeScale(1);
            ++ends;
        });
        Frames(1);
    }
    // Takes real seconds, not scaled ones, and rounds to whole frames: 0.55 s becomes 33 frames.
    void Run(float realSeconds) { Frames(static_cast<int>(std::lround(realSeconds / kFrame)), kFrame); }
    static float Scale() { return engine::Time::timeScale(); }
    static float Step() { return engine::Time::fixedDeltaTime(); }
    // The physics step shrinks with the time scale: 0.2 * 0.02 s = 0.004 s.
    void ExpectSlow() {
        EXPECT_FLOAT_EQ(Scale(), 0.2f);
        EXPECT_FLOAT_EQ(Step(), 0.004f);
    }
    void ExpectNormal() {
        EXPECT_FLOAT_EQ(Scale(), 1);
        EXPECT_FLOAT_EQ(Step(), 0.02f);
    }

    SlowMoManager* manager = nullptr;
    engine::PostProcessVolume* look = nullptr;
    int starts = 0, ends = 0, startSoundsAtEvent = -1;
};

TEST_F(SlowMotionTest, TheTimeGlidesToAFifthInHalfARealSecondAndBack) {
    EXPECT_EQ(look->weight, 0) << "the look starts off";
    SlowMoButtonUI::OnSlowMoToggled.Invoke();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(startSoundsAtEvent, 1) << "the sound comes before the event";
    // The glide's first step replaces the root's 0.5 at once: one frame of 1/60 s into 0.5 s.
    EXPECT_NEAR(Scale(), 1 - 0.8f / 30, 1e-5f);
    EXPECT_NEAR(Step(), Scale() * 0.02f, 1e-7f);
    // 15 more frames after the first step make 16 of 30, so the scale is about 1 - 0.8 * 16 / 30 =
    // 0.573 and the look's weight about 0.533, both inside the tolerances.
    Run(0.25f);
    EXPECT_NEAR(Scale(), 0.6f, 0.03f);
    EXPECT_NEAR(Step(), Scale() * 0.02f, 1e-7f);
    EXPECT_NEAR(look->weight, 0.5f, 0.04f);
    Run(0.3f);
    ExpectSlow();
    EXPECT_EQ(look->weight, 1);
    Run(2);
    ExpectSlow();

    SlowMoButtonUI::OnSlowMoToggled.Invoke();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(engine::AudioManager::RequestCount(SlowMoManager::kEndSound), 1);
    // The end handler has just set the scale to 1, yet the way back begins at the slow end: its
    // first step gives about 0.227.
    EXPECT_NEAR(Scale(), 0.2f + 0.8f / 30, 1e-5f);
    Run(0.55f);
    ExpectNormal();
    EXPECT_EQ(look->weight, 0);
    EXPECT_FALSE(manager->gliding());
}

TEST_F(SlowMotionTest, EndingItMidGlideLeavesFullTimeOnceTheLaterGlideIsDone) {
    manager->ToggleSlowMotion();
    Run(0.2f);
    manager->ToggleSlowMotion();
    // The way back is 0.3 s into its half second here and cannot be done yet; the next 0.25 s
    // carry it past its end.
    Run(0.3f);
    EXPECT_LT(Scale(), 1);
    Run(0.25f);
    ExpectNormal();
}

TEST_F(SlowMotionTest, TurningItOffWhenOffDoesNothingAndTheEndFreesTheTurntable) {
    // With slow motion off there is nothing to end, so neither the event, the sound nor a glide
    // may come of the call.
    manager->TurnOffSlowMO();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(engine::AudioManager::RequestCount(SlowMoManager::kEndSound), 0);
    EXPECT_FALSE(manager->gliding());

    auto* turntable = engine::GameObject::Create("Turntable")->AddComponent<CarRotation>();
    manager->ToggleSlowMotion();
    turntable->isLeftPressed = true;
    manager->TurnOffSlowMO();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(turntable->isLeftPressed);
}

TEST_F(SlowMotionTest, AGlideHoldsWhileSomethingElseHasStoppedTime) {
    manager->ToggleSlowMotion();
    Run(0.2f);
    const float before = Scale();
    engine::Time::SetTimeScale(0);  // the pause popup
    // Longer than the whole glide, so one that kept running through the pause would have
    // overwritten the 0.
    Run(1);
    EXPECT_EQ(Scale(), 0) << "the pause holds";
    engine::Time::SetTimeScale(1);  // resumed
    // Six frames of a glide begun anew would only reach about 0.84, above the roughly 0.65 held in
    // `before`, so the check tells going on from starting over.
    Run(0.1f);
    EXPECT_LT(Scale(), before) << "the glide goes on from where it was";
    Run(0.3f);
    ExpectSlow();
}

TEST_F(SlowMotionTest, TheRaceEndEndsItAndTheGaugeDoesNotTurnItBackOn) {
    auto* button = engine::GameObject::Create("SlowMoButton")->AddComponent<SlowMoButtonUI>();
    Frames(1);
    button->OnButtonPressed();  // the gauge drains and slow motion starts
    ASSERT_TRUE(manager->isSlowMoActive);
    Run(0.3f);
    // Raised by hand with no car, since only the reactions of the manager and the button to the
    // event matter here.
    KX_PlayerHandler::OnPlayerDied.Invoke(nullptr, {}, KX_PlayerHandler::LevelFailedReason::CRASHED);
    EXPECT_FALSE(manager->isSlowMoActive);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(button->isDischarging);
    EXPECT_TRUE(button->isRecharging);
    Run(0.5f);
    ExpectNormal();
    Run(3);  // the gauge refills instead of emptying into another toggle
    EXPECT_FALSE(manager->isSlowMoActive);
    EXPECT_EQ(starts, 1);
    ExpectNormal();
}

TEST_F(SlowMotionTest, LeavingTheSceneInSlowMotionOrMidGlideGivesTheClocksBack) {
    engine::SceneManager::RegisterScene(kSideScene, "Elsewhere", [](engine::Scene&) {});
    // 0.2 s leaves the scene in the middle of the glide, 1 s when it is long done and the slow
    // scale is held.
    for (float into : {0.2f, 1.0f}) {
        SCOPED_TRACE(into);
        Restart();
        // The restart replaces the engine that held the manager and its look, so both are made
        // again before they are used.
        Build();
        manager->ToggleSlowMotion();
        Run(into);
        ASSERT_LT(Step(), 0.02f);
        engine::SceneManager::LoadSceneNow(kSideScene);
        Frames(2);
        ExpectNormal();
    }
}

}  // namespace
