/*
 * Simulates a car on wheel colliders: engine, clutch, gearbox, brakes, steering, driving aids,
 * nitro and damage. FixedUpdate runs the physics in a fixed order: inputs, nitro, engine,
 * steering, helpers, air forces. The order matters, since the engine reads the boost flag set just
 * before it and the helpers read the wheel angle that the steering has set. inputs_ carries the
 * smoothed steering from one step to the next, and Awake measures the wheelbase used by the
 * steering limits. Update handles what is seen, namely wheel models and lamps, and reports the
 * nitro level.
 */
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleAI.h"

namespace engine {

namespace {
constexpr float kRpmToRad = 2.0f * Mathf::PI / 60.0f;
constexpr float kLimiterBand = 3.0f;        // km/h below the top speed over which drive fades out
constexpr float kHardHitImpulse = 2000.0f;  // N s; lighter knocks leave no damage
constexpr float kSteerReserve = 2.0f;       // steering lock beyond the grip, for a crisp turn-in
constexpr float kYawReserve = 1.3f;         // the steering helper may turn a little beyond the grip

// A share per 0.02 s step as the share for a step of dt, so the helpers feel the same at any step.
float PerStep(float share, float dt) {
    // What is left over compounds: a share of 0.1 gives 0.1 for 0.02 s and 1 - 0.9^2 = 0.19 for
    // 0.04 s, the same as two short steps.
    return 1.0f - std::pow(1.0f - Mathf::Clamp01(share), dt / 0.02f);
}

// The local offset of `t` under `root`, from local poses only (stable from step to step).
bool LocalOffset(const Transform* t, const Transform* root, Vector3& out) {
    // p starts in the space of t's parent, and each turn of the loop lifts it one level until the
    // parent is root.
    Vector3 p = t->localPosition();
    for (const Transform* c = t->parent(); c; c = c->parent()) {
        if (c == root) {
            // Root's own scale goes in last, so the offset has world size but still lies along
            // root's axes.
            out = Vector3::Scale(p, root->lossyScale());
            return true;
        }
        p = c->localRotation() * Vector3::Scale(p, c->localScale()) + c->localPosition();
    }
    // Reached when root is not above t. Only t being root itself counts as success; otherwise
    // `out` is left untouched.
    return t == root ? (out = Vector3::zero(), true) : false;
}
}  // namespace

// ---- readouts -------------------------------------------------------------------------------------

Rigidbody* VehicleController::rigid() const {
    // The lookup is repeated on each call until a body is found, then the cached one is used.
    if (Rigidbody* rb = rigid_.get()) return rb;
    rigid_ = GetComponent<Rigidbody>();
    return rigid_.get();
}

VehicleController::WheelSet VehicleController::presentWheels() const {
    WheelSet out;
    for (auto* w : {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()})
        if (w) out.at[out.count++] = w;
    return out;
}

std::vector<WheelCollider*> VehicleController::wheels() const {
    WheelSet set = presentWheels();
    return {set.begin(), set.end()};
}

bool VehicleController::isGrounded() const {
    for (auto* w : presentWheels())
        if (w->isGrounded()) return true;
    return false;
}

// Signed speed along the car's nose: 10 m/s forward gives 36, reversing is negative, and a purely
// sideways slide reads 0.
float VehicleController::speed() const {
    Rigidbody* rb = rigid();
    if (!rb) return 0;
    return Vector3::Dot(rb->velocity, transform()->forward()) * 3.6f;
}

float VehicleController::engineSoundVolume() const {
    if (!engineRunning) return 0;
    // The larger of throttle and rev share counts, so full throttle is loud even at idle revs.
    float load = std::max(inputs_.throttle, Mathf::InverseLerp(minEngineRPM, maxEngineRPM, engineRPM_));
    return Mathf::Clamp(Mathf::Lerp(minEngineSoundVolume, maxEngineSoundVolume, load), 0.0f,
                        std::max(0.0f, maxEngineSoundVolume));
}

float VehicleController::engineSoundPitch() const {
    // Runs from 0.8 at the lowest rpm to 2.0 at the highest.
    return 0.8f + 1.2f * Mathf::InverseLerp(minEngineRPM, maxEngineRPM, engineRPM_);
}

void VehicleController::StartEngine() {
    engineRunning = true;
    // Lifts the revs to idle at once, but keeps them if the engine is still spinning faster.
    engineRPM_ = std::max(engineRPM_, minEngineRPM);
}

void VehicleController::KillEngine() {
    // The revs are not cleared here; ApplyEngine lets them run down towards 0 over the next steps.
    engineRunning = false;
}

void VehicleController::Repair() {
    damage_ = 0;
}

// ---- set-up ---------------------------------------------------------------------------------------

void VehicleController::FindWheels() {
    if (frontLeftWheel && frontRightWheel && rearLeftWheel && rearRightWheel) return;
    auto found = GetComponentsInChildren<WheelCollider>(true);
    if (found.empty()) return;
    struct Placed {
        WheelCollider* w;
        Vector3 local;
    };
    std::vector<Placed> placed;
    for (auto* w : found)
        placed.push_back({w, transform()->InverseTransformPoint(w->transform()->position())});
    // Largest z first, so the front wheels lead the list.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.local.z > b.local.z; });
    // An odd wheel goes to the front group: three wheels split into two front and one rear.
    size_t half = (placed.size() + 1) / 2;
    auto pick = [](std::vector<Placed> group, Ref<WheelCollider>& left, Ref<WheelCollider>& right) {
        std::stable_sort(group.begin(), group.end(),
                         [](const Placed& a, const Placed& b) { return a.local.x < b.local.x; });
        // Takes the outermost wheels and fills empty slots only. A group of one fills just the
        // left slot, and wheels between the outer two are left out.
        if (!left && !group.empty()) left = group.front().w;
        if (!right && group.size() > 1) right = group.back().w;
    };
    pick({placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(half)}, frontLeftWheel,
         frontRightWheel);
    pick({placed.begin() + static_cast<std::ptrdiff_t>(half), placed.end()}, rearLeftWheel, rearRightWheel);
}

void VehicleController::Awake() {
    if (!rigid())
        Log::Error("VehicleController on {0} needs a Rigidbody on the same object", gameObject()->name());
    FindWheels();
    if (presentWheels().empty())
        Log::Warning("VehicleController on {0} has no wheel colliders", gameObject()->name());
    if (runEngineAtAwake) StartEngine();
    // Measured once, along the car's length, from the left-hand wheels. If it can't be measured,
    // wheelbase_ keeps its value; readers treat 0.1 or less as unknown.
    if (frontLeftWheel && rearLeftWheel) {
        Vector3 f, r;
        if (LocalOffset(frontLeftWheel->transform(), transform(), f) &&
            LocalOffset(rearLeftWheel->transform(), transform(), r))
            wheelbase_ = std::fabs(f.z - r.z);
    }
}

void VehicleController::OnEnable() {
    // Drops a gear change that was under way when the car was disabled.
    shiftTimer_ = 0;
}

// ---- engine model ---------------------------------------------------------------------------------

float VehicleController::TorqueAt(float rpm) const {
    // Linear between keys and flat beyond the ends: with 200 at 1000 rpm and 300 at 3000 rpm, 2000
    // rpm gives 250. The keys must be sorted and not empty.
    auto sample = [](const std::vector<TorqueKey>& keys, float x) {
        if (x <= keys.front().rpm) return keys.front().torque;
        if (x >= keys.back().rpm) return keys.back().torque;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (x <= keys[i].rpm) {
                const auto& a = keys[i - 1];
                const auto& b = keys[i];
                float t = b.rpm > a.rpm ? (x - a.rpm) / (b.rpm - a.rpm) : 0;
                return a.torque + (b.torque - a.torque) * t;
            }
        }
        return keys.back().torque;
    };
    if (engineTorqueCurve.size() >= 2) {
        auto byRpm = [](const TorqueKey& a, const TorqueKey& b) { return a.rpm < b.rpm; };
        auto scaled = [&](const std::vector<TorqueKey>& keys) {
            // Only the curve's shape counts. It is scaled to yield maxEngineTorque at
            // maxEngineTorqueAtRPM: a curve reading 200 there with a maximum of 400 is doubled
            // throughout. A value of 0 or less at that point leaves it unscaled.
            float atPeak = sample(keys, maxEngineTorqueAtRPM);
            float scale = atPeak > 0 ? maxEngineTorque / atPeak : 1.0f;
            return std::max(0.0f, sample(keys, rpm) * scale);
        };
        // Curves are usually written in rpm order; only one that is not needs a sorted copy.
        if (std::is_sorted(engineTorqueCurve.begin(), engineTorqueCurve.end(), byRpm))
            return scaled(engineTorqueCurve);
        std::vector<TorqueKey> keys = engineTorqueCurve;
        std::stable_sort(keys.begin(), keys.end(), byRpm);
        return scaled(keys);
    }
    // A smooth hump: 60 % at the lowest rpm, the peak, 75 % at the highest.
    float lo = std::min(minEngineRPM, maxEngineTorqueAtRPM),
          hi = std::max(maxEngineRPM, maxEngineTorqueAtRPM);
    float f;
    // Both branches reach 1 at the peak, so the torque has no jump there. Halfway up, f is about
    // 0.88; halfway down the far side it is about 0.94.
    if (rpm <= maxEngineTorqueAtRPM) {
        float t = Mathf::InverseLerp(lo, maxEngineTorqueAtRPM, rpm);
        f = 0.6f + 0.4f * std::sin(t * Mathf::PI * 0.5f);
    } else {
        float t = Mathf::InverseLerp(maxEngineTorqueAtRPM, hi, rpm);
        f = 1.0f - 0.25f * t * t;
    }
    return maxEngineTorque * f;
}

float VehicleController::MeanWheelRadius(const WheelSet& ws) {
    float radius = 0;
    for (auto* w : ws)
        radius += w->radius;
    // The fallback radius keeps the gear ratios above zero for a car without wheels.
    return ws.empty() ? 0.35f : radius / static_cast<float>(ws.size());
}

// Picks the ratio at which the engine reaches its cut-off rpm exactly at the gear's own top speed.
// With topSpeed 180 km/h (50 m/s), five gears and a spread of 1, first gear tops out at 10 m/s and
// fifth at 50. At 6000 rpm, radius 0.35 and finalRatio 3.5, that makes about 6.28 for first and
// 1.26 for fifth.
float VehicleController::GearRatio(int gear, float radius) const {
    int n = std::max(1, gearCount);
    gear = std::clamp(gear, 0, n - 1);
    float cutOff = std::min(gearShiftUpRPM, maxEngineRPM);
    float topMs = std::max(topSpeed, 1.0f) / 3.6f;
    float gearTop = topMs * std::pow(static_cast<float>(gear + 1) / static_cast<float>(n),
                                     Mathf::Clamp(gearSpread, 0.1f, 2.0f));
    return cutOff * kRpmToRad * radius / (gearTop * std::max(finalRatio, 0.01f));
}

float VehicleController::MaxSteerAngle(float speedKmh) const {
    switch (steeringType) {
        case SteeringType::Constant:
            return steerAngle;
        case SteeringType::Simple: {
            // At half of highspeedSteerAngleAtSpeed the lock is midway between the two angles. A
            // reference speed of 0 or less selects the high-speed angle throughout.
            float s = highspeedSteerAngleAtSpeed > 0 ? speedKmh / highspeedSteerAngleAtSpeed : 1.0f;
            return Mathf::Lerp(steerAngle, highspeedSteerAngle, s);
        }
        case SteeringType::Curve:
        default: {
            // The lock that turns the car at about the tyres' grip (with some to spare), so fast
            // steering stays controllable and slow steering gets the full lock.
            float v = speedKmh / 3.6f;
            float grip = frontLeftWheel ? frontLeftWheel->sidewaysFriction.extremumValue *
                                              frontLeftWheel->sidewaysFriction.stiffness
                                        : 1.0f;
            float base = wheelbase_ > 0.1f ? wheelbase_ : 2.6f;
            // The tightest turn the grip allows has radius v^2 / (grip * g), and the angle is the
            // atan of wheelbase over radius, times the reserve. At 72 km/h (20 m/s), base 2.6 and
            // grip 1 this gives about 7.3 degrees. The floor under v * v avoids dividing by zero
            // at rest, where steerAngle is the smaller value and wins.
            float gripAngle = std::atan(kSteerReserve * base * grip * Physics::gravity().magnitude() /
                                        std::max(v * v, 1e-3f)) *
                              Mathf::Rad2Deg;
            return std::max(std::min(steerAngle, gripAngle), 0.3f);
        }
    }
}

// ---- the step --------------------------------------------------------------------------------------

VehicleInputs VehicleController::ReadInputs(float dt) {
    VehicleInputs raw;
    // Without control, raw keeps its default values, but the steering below still moves gradually
    // instead of jumping.
    if (canControl) {
        // The driver is looked up again only when the object's component version has changed,
        // which also spares repeated searches when there is none.
        if (aiFoundAt_ != gameObject()->componentsVersion()) {
            ai_ = Ref<VehicleAI>(GetComponent<VehicleAI>());
            aiFoundAt_ = gameObject()->componentsVersion();
        }
        VehicleAI* ai = ai_.get();
        // An active computer driver takes precedence over the panel; disabling it hands the car
        // back to the panel.
        if (ai && ai->isActiveAndEnabled()) {
            raw = ai->Drive(*this, dt);
        } else if (auto* panel = MobileControls::Current()) {
            raw = panel->ReadInputs();
        }
    }
    VehicleInputs out = raw;
    // While held, brakeInput drives the brake. Otherwise it follows the brake actually asked for,
    // so switching the hold on keeps the last value.
    if (brakeHold)
        out.brake = Mathf::Clamp01(brakeInput);
    else
        brakeInput = Mathf::Clamp01(raw.brake);
    // The steering moves at its sensitivity, and three times as fast back towards the centre (so a tap one
    // way and an equal tap back leave the car straight).
    float wanted = Mathf::Clamp(raw.steer, -1.0f, 1.0f);
    float rate = std::max(0.01f, steeringSensitivity);
    // inputs_ still holds the previous step here. With a sensitivity of 2 and dt 0.02 the steering
    // moves 0.04 a step outwards and 0.12 back or across the centre.
    if (std::fabs(wanted) < std::fabs(inputs_.steer) || wanted * inputs_.steer < 0) rate *= 3.0f;
    out.steer = Mathf::MoveTowards(inputs_.steer, wanted, rate * dt);
    out.throttle = Mathf::Clamp01(out.throttle);
    out.handbrake = Mathf::Clamp01(out.handbrake);
    return out;
}

void VehicleController::ApplyEngine(float dt, float speedMs) {
    const WheelSet ws = presentWheels();
    WheelSet driven;
    for (auto* w : ws) {
        bool front = w == frontLeftWheel.get() || w == frontRightWheel.get();
        // For FWD the comparison selects front wheels, for the remaining drive type the rear ones;
        // AWD takes both.
        if (driveType == DriveType::AWD || (driveType == DriveType::FWD) == front)
            driven.at[driven.count++] = w;
    }
    float speedKmh = std::fabs(speedMs) * 3.6f;
    float throttle = inputs_.throttle;

    // Engine speed: the wheels' speed through the gearbox when the clutch is in, free revving when out.
    float wheelRpm = 0;
    for (auto* w : driven)
        wheelRpm += w->rpm();
    if (!driven.empty()) wheelRpm /= static_cast<float>(driven.size());
    const float radius = MeanWheelRadius(ws);
    // The gearbox shifts by road speed, so a spinning wheel does not shift it up.
    float roadRpm = std::fabs(speedMs) / std::max(radius, 0.05f) / kRpmToRad;
    auto engineSide = [&](float ratio) { return roadRpm * ratio * finalRatio; };

    if (shiftTimer_ > 0) shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    int n = std::max(1, gearCount);
    currentGear_ = std::clamp(currentGear_, 0, n - 1);
    float ratio = GearRatio(currentGear_, radius);  // of the current gear, kept with it
    if (shiftTimer_ <= 0 && engineRunning) {
        // A light throttle shifts up early, midway between the two limits: with 6000 up and 3000
        // down, at 4500.
        float up =
            throttle >= gearShiftingThreshold ? gearShiftUpRPM : 0.5f * (gearShiftUpRPM + gearShiftDownRPM);
        if (currentGear_ < n - 1 && engineSide(ratio) > up) {
            ++currentGear_;
            shiftTimer_ = gearShiftingDelay;
            ratio = GearRatio(currentGear_, radius);
        } else if (currentGear_ > 0 && engineSide(ratio) < gearShiftDownRPM) {
            const float lower = GearRatio(currentGear_ - 1, radius);
            // Shifts down only if the lower gear would stay clearly below the upshift point, or
            // the gearbox would hop back and forth. With `up` at 6000, the lower gear must turn
            // slower than 5700.
            if (engineSide(lower) < 0.95f * up) {
                --currentGear_;
                shiftTimer_ = gearShiftingDelay;
                ratio = lower;
            }
        }
    }
    float connected = std::fabs(wheelRpm) * ratio * finalRatio;
    // With an idle of 800 rpm the clutch is fully open up to 400 connected rpm and fully closed
    // from 960. A gear change opens it whatever the speed.
    float clutchTarget =
        changingGear() ? 0.0f : Mathf::InverseLerp(0.5f * minEngineRPM, 1.2f * minEngineRPM, connected);
    // clutchInertia acts as the seconds for full travel: 0.5 with dt 0.02 moves the clutch 0.04 a
    // step, 25 steps in all.
    float rate = dt / std::max(clutchInertia, 0.01f);
    clutch_ = Mathf::MoveTowards(clutch_, clutchTarget, rate);

    float targetRpm = 0;
    if (engineRunning) {
        // Free revving reaches 60 % of the range: from 800 to 7000 rpm, full throttle aims for
        // 4520.
        float free = minEngineRPM + throttle * (maxEngineRPM - minEngineRPM) * 0.6f;
        targetRpm = Mathf::Lerp(free, std::max(minEngineRPM, connected), clutch_);
    }
    // Closes a share of the gap each step. The clamp stops it overshooting when dt is longer than
    // engineInertia.
    engineRPM_ += (targetRpm - engineRPM_) * Mathf::Clamp01(dt / std::max(engineInertia, 0.01f));
    engineRPM_ = Mathf::Clamp(engineRPM_, 0.0f, maxEngineRPM);

    float wheelTorque = 0;
    // No drive while the car rolls backwards at 1 m/s or more.
    if (engineRunning && !changingGear() && throttle > 0 && speedMs > -1.0f) {
        float limit = topSpeed + (boosting_ ? nitroTopSpeedBonus : 0.0f);
        // Full drive up to 3 km/h below the limit, half at 1.5 km/h below, none at the limit.
        float limiter = Mathf::Clamp01((limit - speedKmh) / kLimiterBand);
        // Judged by road speed, so spinning wheels alone do not cut the drive.
        float revLimit = engineSide(ratio) >= maxEngineRPM ? 0.0f : 1.0f;
        // At a standstill the wheels turn at 0 rpm and the clutch stays open, so this minimum
        // share is what gets the car moving.
        const float passed = Mathf::Lerp(Mathf::Clamp01(slippingClutchShare), 1.0f, clutch_);
        wheelTorque = TorqueAt(engineRPM_) * throttle * passed * ratio * finalRatio * limiter * revLimit;
    }
    // Cleared on all wheels first, so a wheel that is no longer driven after a change of driveType
    // keeps no torque.
    for (auto* w : ws)
        w->motorTorque = 0;
    if (!driven.empty())
        for (auto* w : driven)
            w->motorTorque = wheelTorque / static_cast<float>(driven.size());

    // Brakes and handbrake.
    float brake = std::max(0.0f, brakeTorque) * inputs_.brake;
    for (auto* w : ws)
        w->brakeTorque = brake;
    // The handbrake locks the rear wheels and lets them slide: their sideways grip drops while it is
    // held and comes back when it is let go.
    bool pulling = inputs_.handbrake > 0;
    for (auto* w : {rearLeftWheel.get(), rearRightWheel.get()}) {
        if (!w) continue;
        // Adds to the foot brake set just above, so it has to come after that loop.
        w->brakeTorque += std::max(0.0f, handbrakeTorque) * inputs_.handbrake;
    }
    // The grip is saved only on the step the handbrake goes on. Saving it later would store the
    // already lowered value and lose the original.
    if (pulling && !handbraking_) {
        rearSideStiffness_[0] = rearLeftWheel ? rearLeftWheel->sidewaysFriction.stiffness : 1.0f;
        rearSideStiffness_[1] = rearRightWheel ? rearRightWheel->sidewaysFriction.stiffness : 1.0f;
    }
    // Also runs for the one step after release, with factor 1, to put the saved grip back. A half
    // pull gives 1 - 0.5 * 0.5 = 0.75 of it.
    if (pulling || handbraking_) {
        float factor = pulling ? 1.0f - 0.5f * inputs_.handbrake : 1.0f;
        if (rearLeftWheel) rearLeftWheel->sidewaysFriction.stiffness = rearSideStiffness_[0] * factor;
        if (rearRightWheel) rearRightWheel->sidewaysFriction.stiffness = rearSideStiffness_[1] * factor;
    }
    handbraking_ = pulling;
}

void VehicleController::ApplySteering(float /*dt*/, float speedKmh) {
    float lock = MaxSteerAngle(speedKmh);
    if (tractionHelper) {
        float slip = 0;
        int count = 0;
        for (auto* w : {frontLeftWheel.get(), frontRightWheel.get()}) {
            WheelHit hit;
            if (w && w->GetGroundHit(hit)) {
                slip += std::fabs(hit.sidewaysSlip);
                ++count;
            }
        }
        if (count && frontLeftWheel) {
            // Slip beyond the tyre's peak reduces the lock: 0.25 over with strength 0.4 leaves 1 -
            // 0.4 * 0.5 = 0.8 of it. Below the peak the clamp makes this 0 and the lock stays
            // whole.
            float over = slip / static_cast<float>(count) - frontLeftWheel->sidewaysFriction.extremumSlip;
            lock *= 1.0f - Mathf::Clamp01(tractionHelperStrength) * Mathf::Clamp01(over * 2.0f);
        }
    }
    float angle = inputs_.steer * lock;
    for (auto* w : {frontLeftWheel.get(), frontRightWheel.get()})
        if (w) w->steerAngle = angle;
}

void VehicleController::ApplyHelpers(float dt, float speedMs) {
    Rigidbody* rb = rigid();
    Transform* t = transform();
    int grounded = 0;
    for (auto* w : presentWheels())
        if (w->isGrounded()) ++grounded;
    // Needs two wheels on the ground, so the helper does not steer a car in the air or balancing
    // on one wheel.
    if (steeringHelper && grounded >= 2) {
        // The velocity follows the heading: part of the sideways slide goes each step (less while
        // the handbrake is held, so the car can still slide).
        Vector3 right = t->right();
        float slide = Vector3::Dot(rb->velocity, right);
        // A fully pulled handbrake leaves a fifth of the usual correction.
        float keep = PerStep(steerHelperLinearVelStrength, dt) * (1.0f - 0.8f * inputs_.handbrake);
        rb->velocity -= right * (slide * keep);
        // The yaw rate a rolling car would have at this steering angle.
        if (frontLeftWheel && rearLeftWheel) {
            float base = wheelbase_;
            if (base > 0.1f) {
                float delta = frontLeftWheel->steerAngle * Mathf::Deg2Rad;
                // Speed over wheelbase times the tangent of the wheel angle: 10 m/s, 2.6 m and 10
                // degrees give about 0.68 rad/s. When reversing, speedMs is negative and the turn
                // changes sign with it.
                float wanted = speedMs / base * std::tan(delta);
                // No more than the tyres' grip can turn the car at this speed.
                float grip = frontLeftWheel->sidewaysFriction.extremumValue *
                             frontLeftWheel->sidewaysFriction.stiffness;
                // With grip 1 at 20 m/s the cap is about 1.3 * 9.81 / 20 = 0.64 rad/s. The floor
                // of 1 m/s keeps the division sound near standstill.
                float limit =
                    kYawReserve * grip * Physics::gravity().magnitude() / std::max(std::fabs(speedMs), 1.0f);
                wanted = Mathf::Clamp(wanted, -limit, limit);
                Vector3 up = t->up();
                float current = Vector3::Dot(rb->angularVelocity, up);
                float next =
                    Mathf::LerpUnclamped(current, wanted, PerStep(steerHelperAngularVelStrength, dt));
                // Changes only the turn about the car's up axis; pitch and roll are kept.
                rb->angularVelocity += up * (next - current);
            }
        }
    }
}

void VehicleController::FixedUpdate() {
    Rigidbody* rb = rigid();
    if (!rb) return;
    float dt = Time::deltaTime();
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0)) return;
    // Set again each step, so moving the transform at run time takes effect.
    if (auto* com = centerOfMassTransform.get()) {
        Vector3 local;
        // World poses serve only when the transform is not below the car; they are then turned
        // back into the car's axes.
        if (LocalOffset(com, transform(), local))
            rb->SetCenterOfMass(local);
        else
            rb->SetCenterOfMass(Quaternion::Inverse(transform()->rotation()) *
                                (com->position() - transform()->position()));
    }
    // ReadInputs needs the old inputs_ for its smoothing, so the member is replaced only once it
    // returns.
    inputs_ = ReadInputs(dt);
    Vector3 fwd = transform()->forward();
    float speedMs = Vector3::Dot(rb->velocity, fwd);
    float speedKmh = std::fabs(speedMs) * 3.6f;

    // Nitro: a push along the car while the tank lasts.
    bool wantBoost = useNitro && inputs_.nitro && engineRunning && nitroAmount_ > 0 && isGrounded();
    boosting_ = wantBoost;
    if (boosting_) {
        // The tank drains even when the car is too fast for the push below. A drain rate of 0.5
        // empties a full tank in 2 s.
        nitroAmount_ = std::max(0.0f, nitroAmount_ - nitroDrainRate * dt);
        nitroIdle_ = 0;
        if (speedKmh < topSpeed + nitroTopSpeedBonus)
            rb->AddForce(fwd * nitroAcceleration, ForceMode::Acceleration);
    } else {
        nitroIdle_ += dt;
        // Refilling starts once the boost has been off for nitroRegenDelay seconds and stops at 1;
        // boosting again resets the wait.
        if (nitroIdle_ >= nitroRegenDelay) nitroAmount_ = std::min(1.0f, nitroAmount_ + nitroRegenRate * dt);
    }

    ApplyEngine(dt, speedMs);
    ApplySteering(dt, speedKmh);
    ApplyHelpers(dt, speedMs);

    // Air: drag against the motion, down force with speed.
    Vector3 v = rb->velocity;
    // Read after the helpers, which may have changed the velocity. The force is v times its own
    // length, so it grows with the square of speed: a drag of 0.4 gives 40 at 10 m/s and 160 at
    // 20.
    float vm = v.magnitude();
    if (vm > 0) rb->AddForce(v * (-std::max(0.0f, aeroDrag) * vm));
    // Grows linearly with speed in either direction, and only while a wheel touches the ground.
    if (isGrounded()) rb->AddForce(transform()->up() * (-std::max(0.0f, downForce) * std::fabs(speedMs)));
}

void VehicleController::Update() {
    // The wheel models only show the wheels: nothing else reads their poses.
    if (!Application::nothingDraws()) {
        struct Pair {
            WheelCollider* w;
            Transform* model;
        };
        for (Pair p : {Pair{frontLeftWheel.get(), frontLeftWheelModel.get()},
                       Pair{frontRightWheel.get(), frontRightWheelModel.get()},
                       Pair{rearLeftWheel.get(), rearLeftWheelModel.get()},
                       Pair{rearRightWheel.get(), rearRightWheelModel.get()}}) {
            if (!p.w || !p.model) continue;
            Vector3 pos;
            Quaternion rot;
            p.w->GetWorldPose(pos, rot);
            p.model->SetPositionAndRotation(pos, rot);
        }
    }
    auto lamps = [](std::vector<Ref<Light>>& list, bool on) {
        // SetEnabled is called only on a change, not every frame.
        for (auto& l : list)
            if (l && l->enabled() != on) l->SetEnabled(on);
    };
    lamps(lowBeamLights, lowBeamHeadLightsOn);
    lamps(highBeamLights, highBeamHeadLightsOn);
    // Raised every frame, even when the amount has not changed or nothing is drawn.
    OnNitroUpdated.Invoke(this, nitroAmount_);
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
    float impulse = collision.impulse.magnitude();
    // An impulse of 5000 adds 5 to the damage, one of 1999 adds nothing. The sum has no upper
    // limit here; Repair resets it.
    if (impulse >= kHardHitImpulse) damage_ += impulse / 1000.0f;
}

}  // namespace engine
