// A drivable car: a rigidbody on four raycast wheels (WheelCollider), with an engine whose torque
// follows a curve over rpm, an automatic gearbox, a clutch, brakes and a handbrake, speed-dependent
// steering with steering and traction helpers, down force, aerodynamic drag, nitro, lights and the
// engine-sound level. Inputs come from the scene's MobileControls, or from a VehicleAI on the same
// object, while `canControl` is set.
//
// Cosmetic parts (paint, neon, sirens, spoilers, decals, wheel models) and the colour-in-prefs text
// format are VehicleCustomization's; the game's loader (CarCustomization, installed as
// KX_GamePlayHandler::loadCustomization) applies the saved choices when a car is spawned.
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Light;
class Rigidbody;
class Transform;
class VehicleAI;
class WheelCollider;
struct Collision;

// What drives a car during one step.
struct VehicleInputs {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1
    float steer = 0;      // -1 (left) .. 1 (right)
    float handbrake = 0;  // 0..1
    bool nitro = false;
};

class VehicleController : public Behaviour {
public:
    // Curve: the steering lock narrows with speed to what the tyres' grip can follow (full lock when
    // slow); Simple: it narrows linearly to highspeedSteerAngle at highspeedSteerAngleAtSpeed and
    // stays there; Constant: always steerAngle.
    enum class SteeringType { Curve = 0, Simple = 1, Constant = 2 };
    enum class DriveType { FWD = 0, RWD = 1, AWD = 2 };
    struct TorqueKey {
        float rpm = 0;
        float torque = 0;
    };

    // ---- control -------------------------------------------------------------------------------
    bool canControl = true;
    // Drive comes only from a running engine. StartEngine/KillEngine set it; clearing it alone
    // stops the drive as well.
    bool engineRunning = false;
    bool runEngineAtAwake = true;
    void StartEngine();
    void KillEngine();

    // ---- wheels (found among the children by position when left empty) ----------------------------
    Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    // Wheel meshes, posed every frame from their wheel colliders.
    Ref<Transform> frontLeftWheelModel, frontRightWheelModel, rearLeftWheelModel, rearRightWheelModel;
    DriveType driveType = DriveType::RWD;
    // Moves the body's centre of mass to this transform's position when set.
    Ref<Transform> centerOfMassTransform;

    // ---- engine --------------------------------------------------------------------------------
    float maxEngineTorque = 400.0f;  // N m at maxEngineTorqueAtRPM
    float maxEngineTorqueAtRPM = 4500.0f;
    float minEngineRPM = 900.0f;
    float maxEngineRPM = 7000.0f;
    float engineInertia = 0.15f;  // s, how fast the rpm follows
    // Torque over rpm; scaled so that it reads maxEngineTorque at maxEngineTorqueAtRPM. Empty: a
    // smooth curve through 60 % at minEngineRPM, the peak, and 75 % at maxEngineRPM.
    std::vector<TorqueKey> engineTorqueCurve;
    float topSpeed = 240.0f;  // km/h

    // ---- gearbox (automatic; gear i reaches topSpeed * ((i + 1) / gearCount)^gearSpread at the cut-off) --
    int gearCount = 6;
    // How the gears share the speed range: 1 spaces their top speeds evenly, lower values give long
    // low gears (a gentler launch) and close high ones.
    float gearSpread = 0.85f;
    float finalRatio = 3.2f;
    float gearShiftUpRPM = 6500.0f;
    float gearShiftDownRPM = 3000.0f;
    float gearShiftingDelay = 0.2f;  // s without drive while shifting
    // Below this throttle the gearbox shifts up early (half-way between the shift rpms).
    float gearShiftingThreshold = 0.75f;
    float clutchInertia = 0.25f;  // s, how fast the clutch engages
    // The share of the engine's torque the clutch passes while it slips fully (moving off, or held
    // against something at walking pace); it passes all of it once engaged. 1: all of it at once.
    float slippingClutchShare = 1.0f;

    // ---- brakes --------------------------------------------------------------------------------
    float brakeTorque = 2000.0f;      // N m per wheel at full brake
    float handbrakeTorque = 4000.0f;  // N m on each rear wheel
    // The brake pedal of the last step (0..1); while brakeHold is set it stays as written here and
    // the pedal input is ignored.
    float brakeInput = 0;
    bool brakeHold = false;

    // ---- steering ------------------------------------------------------------------------------
    SteeringType steeringType = SteeringType::Curve;
    float steerAngle = 35.0f;                   // degrees at standstill
    float highspeedSteerAngle = 2.5f;           // degrees
    float highspeedSteerAngleAtSpeed = 120.0f;  // km/h
    float steeringSensitivity = 4.0f;           // input units per second the steering moves
    bool steeringHelper = true;
    // Takes this share of the sideways slide away per 0.02 s, so the velocity follows the heading.
    float steerHelperLinearVelStrength = 0.05f;
    // Pulls the yaw rate towards the one the steering asks for, 0..1 per 0.02 s.
    float steerHelperAngularVelStrength = 0.05f;
    bool tractionHelper = true;
    // Takes steering lock away while the front tyres slide, 0..1.
    float tractionHelperStrength = 0.5f;

    // ---- aero ----------------------------------------------------------------------------------
    float downForce = 25.0f;  // N per m/s of forward speed
    float aeroDrag = 0.35f;   // N per (m/s)^2

    // ---- nitro ---------------------------------------------------------------------------------
    bool useNitro = false;
    float nitroAcceleration = 5.0f;                     // m/s^2 while boosting
    float nitroTopSpeedBonus = 40.0f;                   // km/h above topSpeed while boosting
    float nitroDrainRate = 0.25f;                       // tank per second while boosting
    float nitroRegenRate = 0.1f;                        // tank per second while not
    float nitroRegenDelay = 1.0f;                       // s after a boost before the tank refills
    float nitroAmount() const { return nitroAmount_; }  // 0..1
    bool isBoosting() const { return boosting_; }

    // ---- lights and sound ------------------------------------------------------------------------
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    // Lamps switched on and off with the flags every frame.
    std::vector<Ref<Light>> lowBeamLights, highBeamLights;
    float maxEngineSoundVolume = 1.0f;
    float minEngineSoundVolume = 0.1f;
    // The level an engine sound should play at now (0 with the engine off) and its pitch.
    float engineSoundVolume() const;
    float engineSoundPitch() const;

    // ---- readouts ------------------------------------------------------------------------------
    float speed() const;  // km/h along the car's forward axis (negative backwards)
    float engineRPM() const { return engineRPM_; }
    int currentGear() const { return currentGear_; }  // 0-based
    bool changingGear() const { return shiftTimer_ > 0; }
    float clutch() const { return clutch_; }                 // 0 disengaged .. 1 engaged
    const VehicleInputs& inputs() const { return inputs_; }  // what drove the last step
    float steerInput() const { return inputs_.steer; }
    // The steering lock (degrees) the steering type allows at the current speed.
    float currentMaxSteerAngle() const { return MaxSteerAngle(std::fabs(speed())); }
    // Sum of hard collision impulses (N s / 1000) since the last repair.
    float damage() const { return damage_; }
    Rigidbody* rigid() const;
    std::vector<WheelCollider*> wheels() const;
    bool isGrounded() const;

    // Clears the damage.
    void Repair();

    // ---- class-wide ------------------------------------------------------------------------------
    // Every frame for every enabled car, with its nitro tank (the race HUD shows the player's).
    static inline Event<VehicleController*, float> OnNitroUpdated;
    // Raised by the keyboard and gamepad bindings; the automatic gearbox only reports them.
    static inline Event<> OnGearUp;
    static inline Event<> OnGearDown;
    static inline Event<> OnChangeCamera;

    // ---- callbacks -----------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void FindWheels();
    VehicleInputs ReadInputs(float dt);
    // The wheels that are set, front left to rear right, without a list on the heap (read several
    // times a step).
    struct WheelSet {
        WheelCollider* at[4] = {};
        int count = 0;
        WheelCollider* const* begin() const { return at; }
        WheelCollider* const* end() const { return at + count; }
        bool empty() const { return count == 0; }
        int size() const { return count; }
    };
    WheelSet presentWheels() const;
    static float MeanWheelRadius(const WheelSet& ws);  // 0.35 m without wheels
    float TorqueAt(float rpm) const;
    // Wheel turns to engine turns in `gear` (before the final drive), for wheels of that radius.
    float GearRatio(int gear, float radius) const;
    float MaxSteerAngle(float speedKmh) const;
    void ApplyEngine(float dt, float speedMs);
    void ApplySteering(float dt, float speedKmh);
    void ApplyHelpers(float dt, float speedMs);

    VehicleInputs inputs_;
    float engineRPM_ = 0;
    int currentGear_ = 0;
    float shiftTimer_ = 0;
    float clutch_ = 0;
    float nitroAmount_ = 1.0f;
    float nitroIdle_ = 0;
    bool boosting_ = false;
    float damage_ = 0;
    float rearSideStiffness_[2] = {1.0f,
                                   1.0f};  // the rear tyres' own sideways grip, while the handbrake is held
    bool handbraking_ = false;
    float wheelbase_ = 0;
    mutable Ref<Rigidbody> rigid_;
    // The object's driver, if any, as GetComponent<VehicleAI> found it at that components version.
    Ref<VehicleAI> ai_;
    uint32_t aiFoundAt_ = 0;
};

}  // namespace engine
