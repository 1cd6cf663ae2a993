// The race camera on the manual clock: the field of view by speed, nitro and slow motion, the blur
// and wind trails, the tilt, the start-pedal jerk, the listener and the race end.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/vehicle/MobileButton.h"
#include "game/race/CameraBoostEffect.h"
#include "game/race/CameraTilt.h"
#include "game/race/CarTarget.h"
#include "game/race/KX_CameraFOVHandler.h"
#include "game/race/KX_CarCamera.h"
#include "game/race/RadialBlur.h"
#include "game/race/StartBoostUI.h"
#include "tests/game/race/RaceTestRig.h"

namespace {

// Runs the race camera frame by frame on a manual clock and checks where its field of view, blur,
// wind trails, tilt and listener end up. MakeCamera() builds the camera object with its helpers
// and a virtual chase camera; Drive() then spawns a car, which the camera follows from the spawn
// event on. Tests change speed, looks or time scale, let frames pass with Run() and read the lens.
// Run() takes real seconds, so the game time that passes also depends on the time scale.
constexpr float kFrame = 1.0f / 60.0f;

class RaceCameraTest : public race_test::RaceTest {
protected:
    void MakeCamera() {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->AddComponent<engine::Camera>();
        go->AddComponent<engine::AudioListener>();  // one already there: it makes way for the child's
        blur = go->AddComponent<RadialBlur>();
        fov = go->AddComponent<KX_CameraFOVHandler>();
        cam = go->AddComponent<KX_CarCamera>();
        vcam = engine::GameObject::Create("Chase")->AddComponent<engine::VirtualCamera>();
        // 40 is the narrowest view by speed; the widening with speed starts from this value.
        vcam->lens.fieldOfView = 40;
        cam->carCam = vcam;
    }
    // The camera, then a car at `kmh` (the camera takes the car when it is spawned).
    void Drive(float kmh) {
        MakeCamera();
        MakeCar();
        SetSpeed(kmh);
        Frames(1);
    }
    // Rounding matters: 0.2 s divided by the frame length may come out just under 12, and cutting
    // it off would lose a frame.
    void Run(float realSeconds) { Frames(static_cast<int>(std::lround(realSeconds / kFrame)), kFrame); }
    float Fov() const { return vcam->lens.fieldOfView; }

    RadialBlur* blur = nullptr;
    KX_CameraFOVHandler* fov = nullptr;
    KX_CarCamera* cam = nullptr;
    engine::VirtualCamera* vcam = nullptr;
};

TEST_F(RaceCameraTest, FieldOfViewBySpeedNitroAndSlowMotion) {
    enum class Look { None, Nitro, SlowMo, NitroThenOff, SlowMoThenOff };
    struct Case {
        float kmh;
        Look look;
        float fov;
    } cases[] = {
        {0, Look::None, 40},
        {100, Look::None, 40},
        {150, Look::None, 47.5f},
        {200, Look::None, 55},
        {250, Look::None, 55},
        {250, Look::Nitro, 65},
        {120, Look::Nitro, 65},
        {150, Look::SlowMo, 30},
        {250, Look::SlowMo, 30},
        // Back from nitro or slow motion the view goes where the speed puts it, and stays with it.
        {250, Look::NitroThenOff, 55},
        {150, Look::SlowMoThenOff, 47.5f},
        {50, Look::NitroThenOff, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kmh << " km/h, look " << static_cast<int>(c.look));
        FreshEngine();
        Drive(c.kmh);
        const bool nitro = c.look == Look::Nitro || c.look == Look::NitroThenOff;
        const bool slow = c.look == Look::SlowMo || c.look == Look::SlowMoThenOff;
        // The waits are long enough for each change to finish before the next is asked for, so the
        // rows compare resting values and not points on the way.
        Run(3);
        if (nitro) cam->ActivateNitro();
        if (slow) cam->ActivateSlowMo();
        Run(4);
        if (c.look == Look::NitroThenOff) cam->DeactivateNitro();
        if (c.look == Look::SlowMoThenOff) cam->DeactivateSlowMo();
        Run(4);
        EXPECT_NEAR(Fov(), c.fov, 0.02f);
        EXPECT_FALSE(fov->changing()) << "no change is left running";
    }
}

TEST_F(RaceCameraTest, WithEqualSpeedBoundsTheViewStaysNarrowest) {
    Drive(150);
    // With equal bounds the range has no width, and a share worked out as (speed - min) / (max -
    // min) would divide by zero. The target must stay at 40 even for a speed above both.
    fov->minSpeed = fov->maxSpeed = 150;
    EXPECT_EQ(fov->SpeedTarget(150), 40);
    EXPECT_EQ(fov->SpeedTarget(300), 40);
}

TEST_F(RaceCameraTest, TheSlowMotionLookNarrowsOnGameTime) {
    // At time scale 0.2 one real second of frames moves the view as the same frames of a fifth of
    // the length do at full time; at 0 it stands.
    float narrowed[2] = {};
    for (int i = 0; i < 2; ++i) {
        FreshEngine();
        Drive(100);
        cam->ActivateSlowMo();  // the first step is taken at once
        engine::Time::SetTimeScale(i == 0 ? 0.2f : 1.0f);
        // Both passes cover 60 frames and 0.2 s of game time: the first with full frames at scale
        // 0.2, the second with frames a fifth as long at scale 1.
        Frames(60, i == 0 ? kFrame : kFrame * 0.2f);
        narrowed[i] = Fov();
    }
    EXPECT_LT(narrowed[0], 39);
    EXPECT_NEAR(narrowed[0], narrowed[1], 1e-3f);
    engine::Time::SetTimeScale(0);
    const float before = Fov();
    Run(2);
    EXPECT_EQ(Fov(), before);
    engine::Time::SetTimeScale(1);
}

TEST_F(RaceCameraTest, BlurAndWindTrailsGrowWithSpeedUpToTheTopOfTheRange) {
    // Blur is a thousandth of the speed up to 200 km/h, where it stops at 0.2. The trail ratio is
    // its share of that maximum, so 100 km/h gives 0.1 and a ratio of 0.5.
    const float cases[][2] = {{0, 0}, {100, 0.1f}, {200, 0.2f}, {300, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        FreshEngine();
        MakeCamera();
        MakeCar();
        auto* wind = car->gameObject()->AddComponent<engine::ParticleSystem>();
        car->windParticles = wind;
        KX_PlayerHandler::OnPlayerSpawned.Invoke(car);  // the camera takes the wind of the car
        SetSpeed(c[0]);
        Frames(2);
        EXPECT_NEAR(blur->blurAmount, c[1], 1e-5f);
        EXPECT_NEAR(wind->trailRatio, c[1] / 0.2f, 1e-4f);
        engine::ImageEffectPass pass;
        blur->OnRenderImage(pass);
        ASSERT_EQ(pass.blits.size(), 1u);
        EXPECT_NEAR(pass.blits[0].GetFloat("_EffectAmount"), c[1], 1e-5f);
        EXPECT_EQ(pass.blits[0].GetFloat("_Samples"), 4);
        EXPECT_NEAR(pass.blits[0].GetFloat("_EffectGrayAmount"), 0.1f, 1e-6f);
    }
}

TEST_F(RaceCameraTest, TheRaceEndStopsTheCameraWhereItIs) {
    Drive(150);
    Run(1);
    // The listener that MakeCamera() put on the camera is gone and the one on the child remains,
    // so the scene's sound isn't heard from two places.
    ASSERT_EQ(engine::GameObject::Find("Main Camera")->GetComponents<engine::AudioListener>().size(), 0u);
    engine::Transform* ear = cam->transform()->Find(KX_CarCamera::kListenerName);
    ASSERT_NE(ear, nullptr);
    EXPECT_NE(ear->gameObject()->GetComponent<engine::AudioListener>(), nullptr);

    KX_PlayerHandler::OnPlayerDied.Invoke(car, {}, KX_PlayerHandler::LevelFailedReason::CRASHED);
    EXPECT_FALSE(cam->enabled());
    const float fovAtEnd = Fov(), blurAtEnd = blur->blurAmount;
    // The car gets faster after the end, so a camera that still followed it would widen the view
    // and add blur.
    SetSpeed(250);
    Run(2);
    EXPECT_EQ(Fov(), fovAtEnd);
    EXPECT_EQ(blur->blurAmount, blurAtEnd);
}

TEST_F(RaceCameraTest, TiltFollowsTheSteeringButtonHeldAlone) {
    struct Case {
        bool left, right;
        float dutch;
    } cases[] = {{false, false, 0}, {true, false, -10}, {false, true, 10}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << c.right);
        FreshEngine();
        auto* v = engine::GameObject::Create("Chase")->AddComponent<engine::VirtualCamera>();
        // The lens starts tilted by 4, so the two rows that expect 0 also show that the view is
        // brought back to level.
        v->lens.dutch = 4;
        auto* tilt = v->gameObject()->AddComponent<CameraTilt>();
        tilt->virtualCamera = v;
        tilt->leftSteerButton = engine::GameObject::Create("L")->AddComponent<engine::MobileButton>();
        tilt->rightSteerButton = engine::GameObject::Create("R")->AddComponent<engine::MobileButton>();
        tilt->leftSteerButton->pressed = c.left;
        tilt->rightSteerButton->pressed = c.right;
        Run(4);
        EXPECT_EQ(v->lens.dutch, c.dutch) << "eased and then set exactly";
    }
}

TEST_F(RaceCameraTest, HoldingTheStartPedalJerksTheViewWiderInAFifthOfASecond) {
    auto* v = engine::GameObject::Create("Chase")->AddComponent<engine::VirtualCamera>();
    v->lens.fieldOfView = 40;
    auto* jerk = v->gameObject()->AddComponent<CameraBoostEffect>();
    jerk->virtualCamera = v;
    // The flag is static and outlives this test's objects, so it has to be false again before the
    // test ends.
    StartBoostUI::isHolding = true;
    Frames(6);  // 0.1 s
    EXPECT_GT(v->lens.fieldOfView, 42);
    EXPECT_LT(v->lens.fieldOfView, 48);
    // 13 frames are about 0.217 s, just past the 0.2 s the jerk takes. The value must then be
    // exactly 50, and the way back to 40 takes as long.
    Frames(7);
    EXPECT_EQ(v->lens.fieldOfView, 50);
    EXPECT_TRUE(jerk->IsBoosting());
    StartBoostUI::isHolding = false;
    Frames(14);
    EXPECT_EQ(v->lens.fieldOfView, 40);
}

TEST_F(RaceCameraTest, ACarTargetGoesAfterFiveSecondsOfGameTime) {
    engine::Ref<engine::GameObject> marker(engine::GameObject::Create("Target"));
    marker->AddComponent<CarTarget>();
    Frames(1);
    engine::Time::SetTimeScale(0);
    Run(10);
    EXPECT_TRUE(marker) << "no game time passed";
    engine::Time::SetTimeScale(1);
    Run(4.9f);
    EXPECT_TRUE(marker);
    // With the first frame and the 4.9 s before it, about 4.92 s of game time have passed; this
    // brings it past 5. The reference then reads as false because its object was destroyed.
    Run(0.2f);
    EXPECT_FALSE(marker);
}

}  // namespace
