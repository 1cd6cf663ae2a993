// The on-screen input panel of the car controller: gas, brake, left, right, nitro and handbrake
// buttons, the analogue steering of the tilt, wheel and joystick modes, and the panel's pointer-up
// event. A car without a computer driver reads the scene's panel while it may be controlled.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/vehicle/MobileButton.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

class Transform;

// How the player steers: buttons, tilting the device, an on-screen wheel or a joystick.
enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

class MobileControls : public Behaviour {
public:
    // ---- process-wide settings --------------------------------------------------------------------
    static inline MobileController mobileController = MobileController::TouchScreen;
    // Off: the on-screen controls are not used (the HUD hides them).
    static inline bool mobileControlsEnabled = true;

    // Found among the children by name ("Gas", "Brake", "Left", "Right", "Nitro", "Handbrake")
    // when left empty.
    Ref<MobileButton> gasButton, brakeButton, leftButton, rightButton, nitroButton, handbrakeButton;
    // -1..1, written by the device tilt, the on-screen wheel and the joystick widget.
    float tiltInput = 0;
    float steeringWheelInput = 0;
    float joystickInput = 0;
    // Tilt steering gain.
    float gyroSensitivity = 1.0f;

    // Raised when a pointer is lifted anywhere on the panel (the HUD forwards it).
    Event<> OnPointerUp;
    void PointerUp() { OnPointerUp.Invoke(); }

    // The state of the buttons as car inputs. Steering adds the left/right buttons to the analogue
    // input of the current mode (so scripted button presses steer in every mode), clamped to -1..1.
    VehicleInputs ReadInputs() const;

    // The enabled panel of the loaded scenes (cached), or null.
    static MobileControls* Current();
    // Makes a panel object with the six named buttons as children.
    static MobileControls* Create(const std::string& name = "MobileControls", Transform* parent = nullptr);

    void Awake() override;
    void OnEnable() override;
    // The keyboard and gamepad press the same buttons: the input buttons "Gas", "Brake", "Left",
    // "Right", "Nitro" and "Handbrake" press and release them as they go down and up.
    void Update() override;

private:
    static inline Ref<MobileControls> current_;
};

}  // namespace engine
