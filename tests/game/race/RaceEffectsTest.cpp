// The small race effects on the manual clock: the bomb's blink, the smoke and boost effects, street
// lights, the spawner, the button trigger, the turntable and the geometry helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/race/BurnOutVFX.h"
#include "game/race/CarRotation.h"
#include "game/race/EnableButton.h"
#include "game/race/KX_Bomb.h"
#include "game/race/KX_CalculateAngle.h"
#include "game/race/KX_GetBounds.h"
#include "game/race/PrefabSpawner.h"
#include "game/race/StartBoostUI.h"
#include "game/race/StreetLight.h"
#include "tests/game/race/RaceTestRig.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Each test builds a small scene by hand, moves the engine's clock on with Frames or RunFor where
// time matters, and reads the component's state back. BombInMode serves both bomb tests. Tests
// with several cases on one scene start over with FreshEngine, so that one case's controller and
// car don't meet the next. The trigger handlers and the geometry helpers are called directly,
// without running a frame.
class RaceEffectsTest : public race_test::RaceTest {
protected:
    void TearDown() override {
        // The flag is static and the smoke test leaves it true; without this reset a later test
        // would begin with the pedal held.
        StartBoostUI::isHolding = false;
        RaceTest::TearDown();
    }
    // A race controller in race mode `mode` and a car carrying a bomb with its lamp.
    KX_Bomb* BombInMode(KX_GamePlayHandler::Mode mode) {
        // The preferences are written before the controller is made, and the car comes before the
        // bomb because the bomb is parented to it.
        engine::Prefs::SetInt("gametype", 1);
        engine::Prefs::SetInt("SelectedModeIndex", static_cast<int>(mode));
        MakeController();
        MakeCar();
        engine::GameObject* go = engine::GameObject::Create("Bomb", car->transform());
        // The object stays inactive until the lamp and the bomb are both on it, so the bomb comes
        // alive with its lamp already below it.
        go->SetActive(false);
        // The lamp starts bright so that an intensity of 0 after the first frame shows the bomb
        // itself put it out.
        engine::GameObject::Create("Lamp", go->transform())->AddComponent<engine::Light>()->intensity = 3;
        auto* bomb = go->AddComponent<KX_Bomb>();
        go->SetActive(true);
        Frames(1, 0.02f);
        return bomb;
    }
};

TEST_F(RaceEffectsTest, TheBombBlinksFasterAsItsHealthGoesDown) {
    // Health against beeps a second. The three points lie on one line, 5 - 4 * health / 100, so a
    // health of 50 gives 5 - 2 = 3.
    const float cases[][2] = {{100, 1}, {50, 3}, {0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        FreshEngine();
        KX_Bomb* bomb = BombInMode(KX_GamePlayHandler::Mode::Bomb);
        ASSERT_TRUE(bomb->gameObject()->activeSelf());
        ASSERT_TRUE(bomb->bombLight);
        EXPECT_EQ(bomb->bombLight->intensity, 0);
        EXPECT_NE(bomb->transform()->Find(std::string("All Audio Sources/") + KX_Bomb::kSourceName), nullptr);
        // One second of steps with the car's bomb not yet triggered.
        Frames(50, 0.02f);
        EXPECT_EQ(bomb->beeps, 0) << "quiet while not armed";
        car->bombTriggered = true;
        car->bombHealth = c[0];
        float brightest = 0;
        for (int i = 0; i < 250; ++i) {  // five seconds of physics steps
            Frames(1, 0.02f);
            // The lamp goes dark between blinks, so a single reading at the end could miss it; the
            // peak over all steps is kept instead.
            brightest = std::max(brightest, bomb->bombLight->intensity);
        }
        // A cycle ends on the first step past it, so the rate comes out a little under the figure.
        EXPECT_NEAR(bomb->beeps / 5.0f, c[1], 0.25f) << "beeps a second";
        // The peak must pass half of 0.1 but never exceed it. The beep count above has a slack of
        // 1.25 beeps over the five seconds, so at full health 4 to 6 beeps pass.
        EXPECT_GT(brightest, 0.05f);
        EXPECT_LE(brightest, 0.1f);
    }
}

TEST_F(RaceEffectsTest, TheBombIsOffInEveryOtherModeAndWithoutARace) {
    for (auto mode : {KX_GamePlayHandler::Mode::OneWay, KX_GamePlayHandler::Mode::TwoWay,
                      KX_GamePlayHandler::Mode::TimeAttack}) {
        FreshEngine();
        // BombInMode switches the object on and runs one frame, so finding it off means the bomb
        // switched itself off.
        EXPECT_FALSE(BombInMode(mode)->gameObject()->activeSelf()) << static_cast<int>(mode);
    }
    // Here there is no controller, car or lamp at all, and the bomb still has to switch itself off
    // within a frame.
    FreshEngine();
    engine::GameObject* go = engine::GameObject::Create("Bomb");
    go->AddComponent<KX_Bomb>();
    Frames(1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(RaceEffectsTest, BurnoutSmokeFollowsTheStartPedal) {
    engine::GameObject* go = engine::GameObject::Create("Car");
    auto* burnout = go->AddComponent<BurnOutVFX>();
    // Just the first of the two systems is assigned, so the same frames also cover a car with one
    // system missing.
    burnout->particleSystem1 =
        engine::GameObject::Create("L", go->transform())->AddComponent<engine::ParticleSystem>();
    Frames(1);
    EXPECT_FALSE(burnout->particleSystem1->emissionEnabled);
    StartBoostUI::isHolding = true;
    Frames(1);
    EXPECT_TRUE(burnout->particleSystem1->emissionEnabled) << "the missing second system is skipped";
}

TEST_F(RaceEffectsTest, StreetLightsGoOutByDayOnly) {
    for (auto time : {KX_GamePlayHandler::DayOrNight::Day, KX_GamePlayHandler::DayOrNight::Night}) {
        FreshEngine();
        // Both the time of day and the list of lamps are in place before the first frame runs.
        MakeController()->dayOrNight = time;
        auto* street = engine::GameObject::Create("Street")->AddComponent<StreetLight>();
        street->lights.push_back(engine::GameObject::Create("Lamp"));
        Frames(1);
        EXPECT_EQ(street->lights[0]->activeSelf(), time != KX_GamePlayHandler::DayOrNight::Day);
    }
}

TEST_F(RaceEffectsTest, TheSpawnerMakesACopyEachGameSecondThatLivesTenSeconds) {
    // Static because the spawner keeps a pointer to the prefab, and its tag is what the copies are
    // counted by.
    static const engine::Prefab kCone{"SpawnTestCone", [](engine::GameObject& root) { root.tag = "Cone"; }};
    engine::GameObject* go = engine::GameObject::Create("Spawner");
    go->SetActive(false);
    go->transform()->SetPosition({5, 0, 20});
    // The prefab and position must be set while the object is inactive, since the first copy
    // appears at activation, before any frame.
    go->AddComponent<PrefabSpawner>()->prefab = &kCone;
    auto copies = [] { return static_cast<int>(engine::GameObject::FindGameObjectsWithTag("Cone").size()); };
    go->SetActive(true);
    EXPECT_EQ(copies(), 1);
    engine::GameObject* first = engine::GameObject::FindWithTag("Cone");
    EXPECT_EQ(first->transform()->position().z, 20) << "jittered in x and y only";
    EXPECT_LE((first->transform()->position() - Vector3{5, 0, 20}).magnitude(), 1.0f);
    // Copies come at 0, 1, 2 and 3 seconds, which makes four; the extra 0.05 steps past the third
    // second.
    engine->RunFor(3.05f, 0.05f);
    EXPECT_EQ(copies(), 4);
    // At 11.05 seconds twelve copies have been made, at 0 to 11, and those from 0 and 1 have
    // reached their ten seconds, leaving ten.
    engine->RunFor(8.0f, 0.05f);
    EXPECT_EQ(copies(), 10) << "each copy goes after ten seconds";
    go->SetActive(false);
    // No copies are added while the spawner is off, and eleven seconds outlast even the newest
    // one. The copies run out on their own, without the spawner being active.
    engine->RunFor(11.0f, 0.05f);
    EXPECT_EQ(copies(), 0);
    go->SetActive(true);
    EXPECT_EQ(copies(), 1) << "enabled again, it starts again";
}

TEST_F(RaceEffectsTest, AButtonTriggerMakesTheButtonUsableWhileInside) {
    auto* trigger = engine::GameObject::Create("Zone")->AddComponent<EnableButton>();
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* collider = other->AddComponent<engine::BoxCollider>();
    auto* button = other->AddComponent<engine::Button>();
    // The button and the collider share one object, apart from the trigger. Starting from false
    // makes the enter call prove a change.
    button->interactable = false;
    trigger->OnTriggerEnter(*collider);
    EXPECT_TRUE(button->interactable);
    trigger->OnTriggerExit(*collider);
    EXPECT_FALSE(button->interactable);
}

TEST_F(RaceEffectsTest, TheTurntableTurnsOnRealTimeWithinItsLimits) {
    engine::GameObject* go = engine::GameObject::Create("Turntable");
    go->transform()->SetEulerAngles({0, 350, 0});  // -10
    auto* table = go->AddComponent<CarRotation>();
    // With game time stopped, any turning must come from real time.
    engine::Time::SetTimeScale(0);
    table->isRightPressed = true;
    // A frame is a sixtieth of a second, so the table turns 100 degrees a second: -10 + 50 = 40.
    Frames(30);  // half a real second: +50
    // DeltaAngle from 0 turns the 0 to 360 reading into a signed one, so 350 counts as -10.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, go->transform()->eulerAngles().y), 40, 0.1f);
    // Another 50 degrees would reach 90, so the table has to stop at its limit of 45.
    Frames(30);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, go->transform()->eulerAngles().y), 45, 0.1f);
    table->isRightPressed = false;
    table->isLeftPressed = true;
    // Two seconds are worth 200 degrees, far more than the 90 between the two limits.
    Frames(120);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, go->transform()->eulerAngles().y), -45, 0.1f);
    EXPECT_NEAR(go->transform()->eulerAngles().x, 0, 1e-3f);
    // The time scale is global, so it is put back.
    engine::Time::SetTimeScale(1);
}

TEST_F(RaceEffectsTest, HeadingDifferencesAndSidesOfTheGeometryHelpers) {
    // From heading, to heading, expected signed difference. 350 to 10 is 20 across the wrap, and 0
    // to 270 is the shorter way round, -90.
    const float cases[][3] = {{0, 90, 90},    {0, 270, -90}, {10, 190, 180},
                              {190, 10, 180}, {350, 10, 20}, {30, 30, 0}};
    for (const auto& c : cases) {
        const float angle =
            KX_CalculateAngle::CalculateAngle(Quaternion::Euler(0, c[0], 0), Quaternion::Euler(0, c[1], 0));
        // The result belongs above -180 and up to 180; the lower bound has a little slack for
        // rounding.
        EXPECT_GT(angle, -180.001f);
        EXPECT_LE(angle, 180);
        // Comparing through DeltaAngle treats 180 and -180 as the same heading, which the two
        // half-turn rows need against rounding.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(angle, c[2]), 0, 1e-3f) << c[0] << " -> " << c[1];
    }
    const Vector3 f = Vector3::forward(), up = Vector3::up();
    // The result is a side, not an angle: 1 for right, -1 for left and 0 for straight ahead,
    // whatever the length of the target vector.
    EXPECT_EQ(KX_CalculateAngle::ChaseAngle(f, Vector3::right(), up), 1);
    EXPECT_EQ(KX_CalculateAngle::ChaseAngle(f, Vector3::left(), up), -1);
    EXPECT_EQ(KX_CalculateAngle::ChaseAngle(f, f * 3.0f, up), 0);

    engine::GameObject* root = engine::GameObject::Create("Root");
    // With no renderer below the root the centre is the zero vector.
    EXPECT_EQ(KX_GetBounds::GetBoundsCenter(root->transform()), Vector3::zero());
    auto box = [](engine::GameObject* parent, Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("Box", parent->transform());
        go->transform()->SetPosition(at);
        go->AddComponent<engine::MeshRenderer>();  // a unit box
    };
    box(root, {0, 0, 0});
    // The unit boxes together span -0.5 to 4.5 in x and -0.5 to 2.5 in y, so their centre is (2,
    // 1, 0).
    box(root, {4, 2, 0});
    // A particle system in the hierarchy must leave the centre of the two boxes as it is.
    engine::GameObject::Create("Smoke", root->transform())->AddComponent<engine::ParticleSystem>();
    const Vector3 centre = KX_GetBounds::GetBoundsCenter(root->transform());
    EXPECT_NEAR(centre.x, 2, 1e-4f);
    EXPECT_NEAR(centre.y, 1, 1e-4f);
    EXPECT_NEAR(centre.z, 0, 1e-4f);
}

}  // namespace
