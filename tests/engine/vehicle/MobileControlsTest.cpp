/*
 * Checks how the on-screen panel turns buttons, tilt, wheel and joystick into the inputs a car
 * reads, how it finds its buttons, and how named input buttons drive them. The tests set button
 * state or analogue values directly and then call ReadInputs, which combines them according to the
 * static steering mode. The last test instead goes through engine Input and needs a frame after
 * each change before the buttons follow.
 */
#include "tests/engine/vehicle/VehicleFixture.h"

namespace vehicletest {
namespace {

TEST_F(VehicleTest, ControlsReadAsCarInputsInEachSteeringMode) {
    MobileControls* panel = MobileControls::Create();
    // The analogue values differ from one another and stay set throughout, so reading the wrong
    // source for a mode gives a wrong steer.
    panel->tiltInput = 0.4f;
    panel->steeringWheelInput = -0.7f;
    panel->joystickInput = 0.2f;
    panel->gyroSensitivity = 2;
    struct Case {
        MobileController mode;
        bool left, right;
        float steer;
    };
    // Buttons count as -1 for left and +1 for right, so both together cancel. Gyro gives 0.4 * 2 =
    // 0.8, and with right held 1.8 is clamped to 1. The joystick adds its 0.2 to the left button's
    // -1, giving -0.8.
    const Case cases[] = {
        {MobileController::TouchScreen, false, true, 1.0f},
        {MobileController::TouchScreen, true, true, 0.0f},
        {MobileController::TouchScreen, false, false, 0.0f},
        {MobileController::Gyro, false, false, 0.8f},
        {MobileController::Gyro, false, true, 1.0f},  // clamped
        {MobileController::SteeringWheel, false, false, -0.7f},
        {MobileController::Joystick, true, false, -0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MobileControls::mobileController = c.mode;
        panel->leftButton->pressed = c.left;
        panel->rightButton->pressed = c.right;
        EXPECT_NEAR(panel->ReadInputs().steer, c.steer, 1e-6f);
    }
    panel->gasButton->Press();
    // Toggle leaves the handbrake on without a finger on it, whereas the gas needs a Release.
    panel->handbrakeButton->Toggle();
    VehicleInputs in = panel->ReadInputs();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    EXPECT_EQ(in.handbrake, 1.0f);
    EXPECT_FALSE(in.nitro);
    panel->gasButton->Release();
    panel->brakeButton->Press();
    panel->nitroButton->Press();
    in = panel->ReadInputs();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1.0f);
    EXPECT_TRUE(in.nitro);
}

TEST_F(VehicleTest, APanelFindsItsButtonsByNameAndRaisesPointerUp) {
    // Built by hand the way scene data would: buttons as named children, the panel added last.
    GameObject* root = GameObject::Create("InputPanel");
    // The children must exist before the panel is added: its button fields are checked straight
    // after AddComponent, with no frame in between. Handbrake is left out on purpose.
    for (const char* n : {"Gas", "Brake", "Left", "Right", "Nitro"}) {
        GameObject::Create(n, root->transform())->AddComponent<MobileButton>();
    }
    auto* panel = root->AddComponent<MobileControls>();
    ASSERT_TRUE(panel->gasButton);
    EXPECT_EQ(panel->gasButton->gameObject()->name(), "Gas");
    EXPECT_EQ(panel->rightButton->gameObject()->name(), "Right");
    EXPECT_FALSE(panel->handbrakeButton);  // missing: reads as not pressed
    EXPECT_EQ(panel->ReadInputs().handbrake, 0.0f);

    int ups = 0;
    panel->OnPointerUp.Add([&] { ++ups; });
    panel->PointerUp();
    EXPECT_EQ(ups, 1);

    // Current gives the active panel. Deactivating its object leaves none, until another panel is
    // created and takes the place.
    EXPECT_EQ(MobileControls::Current(), panel);
    root->SetActive(false);
    EXPECT_EQ(MobileControls::Current(), nullptr);
    MobileControls* other = MobileControls::Create("Other");
    EXPECT_EQ(MobileControls::Current(), other);
}

}  // namespace
}  // namespace vehicletest

namespace {

// Uses the plain engine fixture, since no car or road is needed to test the panel alone.
class MobileControlsKeysTest : public testsupport::EngineTest {};

TEST_F(MobileControlsKeysTest, KeysPressAndReleaseTheOnScreenButtons) {
    auto* mc = engine::MobileControls::Create();
    Frames(1);
    engine::Input::SetButton("Gas", true);
    engine::Input::SetButton("Left", true);
    Frames(1);
    EXPECT_TRUE(mc->gasButton->pressed);
    EXPECT_TRUE(mc->leftButton->pressed);
    EXPECT_FALSE(mc->brakeButton->pressed);
    // Only Gas is let go, so this also shows that releasing one button leaves Left held.
    engine::Input::SetButton("Gas", false);
    Frames(1);
    EXPECT_FALSE(mc->gasButton->pressed);
    EXPECT_TRUE(mc->leftButton->pressed);
}

}  // namespace
