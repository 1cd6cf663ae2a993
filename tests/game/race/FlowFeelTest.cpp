// The feel of a race in the race scene as the game builds it: the gauges' buttons reach the clock,
// the sound and the camera through the race root, hits show by impact and health, near misses pop
// up, and slow motion does not outlive a pause-menu restart.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/BoostEffects.h"
#include "game/race/BrokenGlassUI.h"
#include "game/race/KX_CarCamera.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/NitroButtonUI.h"
#include "game/race/SaturationController.h"
#include "game/race/SlowMoManager.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

// Index of the career level that LoadCareerRace opens. These tests need a running race, not one
// special level, so the same one serves them all.
constexpr int kNearMissLevel = 1;

// Races with the full scene, where traffic cannot touch the car. A chance crash would change
// health, show the glass and bend the time scale, which are the very values these tests measure.
class FlowFeelTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer);
    }
    // The layer setting is static in Physics, so it is put back before the base fixture tears
    // down; otherwise later tests in the same process could run with traffic that cannot hit the
    // car.
    void TearDown() override {
        engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer, false);
        FlowTest::TearDown();
    }
    KX_GamePlayHandler* Race() { return KX_GamePlayHandler::Instance(); }
    // An ASSERT here leaves this helper, not the test that called it. The limit of 12 seconds has
    // to cover everything that runs before gameStarted turns true. The car pointer belongs to the
    // loaded scene, so it must not be used after a reload.
    void StartRace() {
        LoadCareerRace(kNearMissLevel);
        ASSERT_TRUE(RunUntil([&] { return Race() && Race()->gameStarted; }, 12));
        car = Race()->playerCar.get();
        ASSERT_TRUE(car);
    }
    static engine::GameObject* Control(const char* name) {
        return Named(std::string("RaceCanvas/GameplayUI/") + name);
    }
    // A missing object counts as not shown, and so does an active one under an inactive parent.
    static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

TEST_F(FlowFeelTest, TheSlowMotionButtonSlowsTimeSoundSteeringAndTheView) {
    StartRace();
    KX_CarCamera* camera = KX_CarCamera::Instance();
    ASSERT_TRUE(camera);
    engine::AudioSource* music = engine::GameObject::Find("GamePlayHandler")
                                     ->transform()
                                     ->Find("All Audio Sources/GamePlay Soundtrack")
                                     ->gameObject()
                                     ->GetComponent<engine::AudioSource>();
    Click(Control("SlowMoButton"));
    // The flags, the pitch and the steering switch with the click, so they are checked at once.
    // The time scale glides and is read only after the wait below.
    EXPECT_TRUE(Root()->slowMoEffect->isSlowMoActive);
    EXPECT_EQ(music->pitch, 0.5f);
    EXPECT_EQ(car->carController->steeringType, engine::VehicleController::SteeringType::Simple);
    EXPECT_TRUE(camera->isSlowMoActive);
    // A condition that is never true makes RunUntil a plain wait, here long enough for the glide
    // from 1 to 0.2 to finish.
    RunUntil([] { return false; }, 0.6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    auto* look = engine::GameObject::Find("SlowMoManager")->GetComponent<engine::PostProcessVolume>();
    EXPECT_EQ(look->weight, 1);

    // The gauge runs on game time: a full one lasts a second of it, five real seconds here.
    ASSERT_TRUE(RunUntil([&] { return !Root()->slowMoEffect->isSlowMoActive; }, 6));
    EXPECT_GT(engine::Time::realtimeSinceStartup(), 4);
    EXPECT_EQ(music->pitch, 1);
    EXPECT_FALSE(camera->isSlowMoActive);
    RunUntil([] { return false; }, 0.6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // The physics step must return to 0.02 together with the time scale, or the simulation would
    // keep a step meant for slow motion.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(FlowFeelTest, ARestartFromThePauseMenuMidGlideStartsTheNextRaceAtFullTime) {
    StartRace();
    Click(Control("SlowMoButton"));
    // Twelve frames are about 0.2 s, well short of the 0.6 s the test above allows for the glide,
    // so the pause comes while the time scale is still moving.
    Frames(12);
    Click(Control("Pause"));
    RunUntil([&] { return Shown(Named("PopupCanvas/PausedUI/Card/Restart")); }, 1);
    Click(Named("PopupCanvas/PausedUI/Card/Restart"));
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    // A glide left over from the old race would need some frames to pull the scale away from 1, so
    // it is read again a second later.
    RunUntil([] { return false; }, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "no glide of the old race goes on";
    // Root() is asked again because the restart replaced the race root; a pointer kept from before
    // would refer to the old scene.
    EXPECT_FALSE(Root()->slowMoEffect->isSlowMoActive);
}

TEST_F(FlowFeelTest, ANitroTapBoostsTheCarWithFlamesAndTheWideView) {
    StartRace();
    KX_CarCamera* camera = KX_CarCamera::Instance();
    auto* effects = car->GetComponent<BoostEffects>();
    ASSERT_TRUE(effects);
    // The press is the sole input of this test; the boost then has to run out by itself.
    ASSERT_TRUE(engine::EventSystem::Get().Press(Control("NitroButton")));
    Frames(10);
    EXPECT_TRUE(Root()->nitroButtonUI->nitroActive);
    EXPECT_TRUE(camera->isNitroActive);
    EXPECT_TRUE(car->carController->isBoosting());
    EXPECT_TRUE(effects->nosflame[0]->isPlaying());
    EXPECT_TRUE(effects->trails[0]->activeSelf());
    RunUntil([] { return false; }, 1.5f);
    EXPECT_NEAR(camera->carCam->lens.fieldOfView, 65, 0.5f);
    // The result is not asserted here. If the boost outlasts the limit, the checks below fail
    // instead. The two frames after it give the camera, the car and the flames time to follow the
    // flag.
    RunUntil([&] { return !Root()->nitroButtonUI->nitroActive; }, 1);
    Frames(2);
    EXPECT_FALSE(camera->isNitroActive);
    EXPECT_FALSE(car->carController->isBoosting());
    EXPECT_FALSE(effects->nosflame[0]->isPlaying());
    EXPECT_FALSE(effects->trails[0]->activeSelf());
}

TEST_F(FlowFeelTest, HitsShowByImpactAndTheHealthTheyFind) {
    struct Case {
        float impact;  // the settings' threshold is 4
        int health;
        bool glass;
        // The look loses two points of saturation for each point of health below 100: health 75
        // gives 50, and health 50 gives 0. Impact 2 stays under the threshold, so that row expects
        // no glass and no slowed time.
        float saturation;  // of the health look, a second after
    } cases[] = {{2, 100, false, 100}, {10, 100, true, 100}, {10, 75, true, 50}, {12, 50, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "impact " << c.impact << " at health " << c.health);
        SetUp();  // a new engine for each case
        StartRace();
        car->carHealth = c.health;
        engine::GameObject* traffic = MakeTraffic("Traffic");
        auto* glass = Root()->brokenGlassUI.get();
        auto* look = engine::GameObject::Find("HealthLook")->GetComponent<engine::PostProcessVolume>();
        // A known start value, so that whatever is read later was caused by this hit.
        look->profile.saturation = 100;
        Hit(traffic, c.impact);
        EXPECT_EQ(Shown(glass->glassImage->gameObject()), c.glass);
        EXPECT_EQ(engine::Time::timeScale(), c.glass ? 0.5f : 1.0f);
        // The slowed time and the glass are both short-lived: after 1.2 s the scale must be back
        // at exactly 1 and the glass hidden, while the saturation has settled.
        RunUntil([] { return false; }, 1.2f);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_NEAR(look->profile.saturation, c.saturation, 0.5f);
        EXPECT_FALSE(Shown(glass->glassImage->gameObject()));
    }
}

TEST_F(FlowFeelTest, NearMissesPopUpTheirPointsAndTheStreak) {
    StartRace();
    // The event is raised directly, so no traffic has to pass. Two misses in a row make the streak
    // "2x"; it counts misses, not their points.
    KX_PlayerHandler::OnNearMiss.Invoke(car, 250, KX_UIDynamicScoreDisplayer::Side::Right);
    KX_PlayerHandler::OnNearMiss.Invoke(car, 300, KX_UIDynamicScoreDisplayer::Side::Left);
    Frames(3);
    engine::GameObject* multiplier = Named("RaceCanvas/OvertakeMultiplier/Multiplier");
    ASSERT_NE(multiplier, nullptr);
    EXPECT_EQ(multiplier->GetComponent<engine::Text>()->text, "2x");
    EXPECT_TRUE(Shown(Named("RaceCanvas/OvertakeMultiplier/Back")));
    auto* popup = KX_UIDynamicScoreDisplayer::Instance();
    ASSERT_TRUE(popup);
    // index leads to the text used last, so it must hold the second miss, 300, and not the first.
    EXPECT_EQ(popup->scoreTexts[popup->index]->text, "+300");
    EXPECT_GT(popup->scoreTexts[popup->index]->color.a, 0.99f);
}

}  // namespace
}  // namespace flowtest
