/*
 * Checks the car's handling against target figures: acceleration, top speed, braking, lane
 * changes, steering lock, nitro, torque and collision strength, plus the switches that take
 * control or engine power away. Most tests build a fresh road and car with Scene, hold on-screen
 * buttons, and run time in 0.02 s frames. Cruise sets the speed directly where the run-up does not
 * matter, while TimeTo measures it. A test that compares several runs calls Restart before each
 * Scene, so no earlier car or road is left over. Speeds are in km/h, and velocities on the rigid
 * body in m/s.
 */
#include "tests/engine/vehicle/VehicleFixture.h"

namespace vehicletest {
namespace {

// The hard-hit threshold proposed for the template settings: 4 in impulse/1000 units.
constexpr float kHardHitImpulse = 4000.0f;

TEST_F(VehicleTest, FullGasReachesHundredInFourToSevenSeconds) {
    VehicleController* car = Scene();
    controls->gasButton->Press();
    float t = TimeTo(car, 100, 15);
    // TimeTo gives -1 on a timeout, which the lower bound catches as well.
    EXPECT_GE(t, 4.0f);
    EXPECT_LE(t, 7.0f);
    EXPECT_GT(car->currentGear(), 0);                          // it shifted on the way
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.05f);  // and ran straight
}

TEST_F(VehicleTest, ReachesAndHoldsItsTopSpeed) {
    // The limit has to follow topSpeed and not just come out of the engine's power, so two values
    // are tried.
    for (float top : {200.0f, 240.0f}) {
        SCOPED_TRACE(top);
        Restart();
        VehicleController* car = Scene();
        car->topSpeed = top;
        controls->gasButton->Press();
        // TimeTo's -1 for not getting there fails here. For a top speed of 200 the mark is 194.
        ASSERT_GE(TimeTo(car, 0.97f * top, 40), 0);
        EXPECT_EQ(car->currentGear(), car->gearCount - 1);
        // Ten samples over 5 s show that the speed neither sags nor creeps past the limit; for 200
        // the band is 194 to 200.5.
        for (int i = 0; i < 10; ++i) {
            Seconds(0.5f);
            EXPECT_GE(car->speed(), 0.97f * top);
            EXPECT_LE(car->speed(), top + 0.5f);
        }
    }
}

TEST_F(VehicleTest, BrakesFromTwoHundredWithinAbout150Metres) {
    VehicleController* car = Scene();
    Cruise(car, 200);
    float z0 = car->transform()->position().z;
    controls->brakeButton->Press();
    float t = 0;
    // The time limit ends the loop if the brakes never stop the car.
    while (car->speed() > 0.5f && t < 15) {
        Steps(1);
        t += 0.02f;
    }
    float distance = car->transform()->position().z - z0;
    // 200 km/h is 55.6 m/s, so 160 m and 110 m correspond to an average deceleration of about 9.6
    // and 14 m/s^2.
    EXPECT_LE(distance, 160.0f);
    EXPECT_GE(distance, 110.0f);  // tyres, not a wall
    EXPECT_NEAR(car->brakeInput, 1.0f, 1e-6f);
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.2f);
    // Held on the brake, it stays put.
    Seconds(2);
    EXPECT_LT(std::fabs(car->speed()), 0.5f);
}

TEST_F(VehicleTest, ChangesLaneAtSpeedInAboutASecond) {
    // The same in slow motion's short physics step as in the normal one.
    float times[2] = {0, 0};
    const float steps[2] = {0.02f, 0.004f};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(steps[k]);
        Restart();
        // A frame stays at 0.02 s, so with 0.004 s it holds about five physics steps. That is why
        // t below still grows by 0.02 in both runs.
        Time::SetFixedDeltaTime(steps[k]);
        VehicleController* car = Scene();
        car->topSpeed = 150;
        controls->gasButton->Press();
        // Starting at topSpeed with the gas held keeps the speed near 150 during the manoeuvre.
        Cruise(car, 150);
        Seconds(1);
        float x0 = car->transform()->position().x;
        controls->rightButton->Press();
        float t = 0;
        // 3.5 m is one lane. If the car never gets there, t ends at about 3 and fails the upper
        // bound.
        while (car->transform()->position().x - x0 < 3.5f && t < 3) {
            Steps(1);
            t += 0.02f;
        }
        times[k] = t;
        EXPECT_GE(t, 0.6f);
        EXPECT_LE(t, 1.4f);
        EXPECT_GT(car->speed(), 130.0f);
        // Let go, and the car stops turning.
        controls->rightButton->Release();
        Seconds(1);
        EXPECT_LT(std::fabs(car->rigid()->angularVelocity.y), 0.05f);
    }
    // Within 6 percent: a lane change of 1 s may differ by 0.06 s, which is three frames.
    EXPECT_NEAR(times[1], times[0], 0.06f * times[0]);
}

TEST_F(VehicleTest, IgnoresTheControlsWithoutCanControl) {
    VehicleController* car = Scene();
    car->canControl = false;
    controls->gasButton->Press();
    controls->rightButton->Press();
    controls->nitroButton->Press();
    // Nitro is fitted, so canControl alone is what keeps the boost off.
    car->useNitro = true;
    Seconds(2);
    EXPECT_LT(std::fabs(car->speed()), 0.5f);
    // The inputs the car holds are zero too, although the buttons remain pressed.
    EXPECT_EQ(car->inputs().throttle, 0.0f);
    EXPECT_EQ(car->steerInput(), 0.0f);
    EXPECT_FALSE(car->isBoosting());
    // Handed control, the same buttons drive it.
    car->canControl = true;
    Seconds(1);
    EXPECT_GT(car->speed(), 10.0f);
    EXPECT_GT(car->steerInput(), 0.9f);
}

TEST_F(VehicleTest, AKilledEngineDrivesNoMore) {
    VehicleController* car = Scene();
    controls->gasButton->Press();
    Seconds(3);
    float before = car->speed();
    ASSERT_GT(before, 40.0f);
    // The gas stays pressed through this whole test, so every loss of speed comes from the engine
    // state.
    car->KillEngine();
    Seconds(2);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_LT(car->speed(), before);
    for (auto* w : car->wheels())
        EXPECT_EQ(w->motorTorque, 0.0f);
    EXPECT_EQ(car->engineSoundVolume(), 0.0f);
    // The race end clears only the flag: no drive either.
    car->StartEngine();
    Seconds(1);
    float running = car->speed();
    // Writing the flag directly must cut the drive just as KillEngine does, and StartEngine must
    // bring it back.
    car->engineRunning = false;
    Seconds(1);
    EXPECT_LT(car->speed(), running);
    car->StartEngine();
    Seconds(1);
    EXPECT_GT(car->speed(), running);
}

TEST_F(VehicleTest, BrakeHoldKeepsTheWrittenBrake) {
    VehicleController* car = Scene();
    Cruise(car, 100);
    // The slow-down pick-up: engine off, brake 1, held against the pedal.
    car->KillEngine();
    car->brakeInput = 1;
    // Without the hold, the unpressed pedal would overwrite the written 1 with 0.
    car->brakeHold = true;
    Seconds(4);
    EXPECT_LT(std::fabs(car->speed()), 1.0f);
    EXPECT_EQ(car->brakeInput, 1.0f);
    // Released: the pedal (not pressed) drives the brake again.
    car->brakeHold = false;
    car->StartEngine();
    controls->gasButton->Press();
    Seconds(1);
    EXPECT_EQ(car->brakeInput, 0.0f);
    EXPECT_GT(car->speed(), 10.0f);
}

TEST_F(VehicleTest, NitroPushesOnlyWhenFittedAndDrainsItsTank) {
    // Index 0 is the car without nitro, whose normal acceleration is the baseline for index 1.
    float gain[2] = {0, 0};
    for (int fitted = 0; fitted < 2; ++fitted) {
        Restart();
        VehicleController* car = Scene();
        car->useNitro = fitted == 1;
        controls->gasButton->Press();
        Cruise(car, 120);
        float v0 = car->speed();
        controls->nitroButton->Press();
        Seconds(2);
        gain[fitted] = car->speed() - v0;
        EXPECT_EQ(car->isBoosting(), fitted == 1);
        // Two seconds of boost take twice the drain rate from a full tank of 1, while an unfitted
        // car's tank stays full even with the button held.
        EXPECT_NEAR(car->nitroAmount(), fitted ? 1.0f - 2.0f * car->nitroDrainRate : 1.0f, 0.02f);
        if (fitted) {
            // An empty tank ends the boost; it refills after a pause.
            Seconds(3);
            // After 5 s of holding the button the tank has run dry. The button is released before
            // the refill is measured.
            EXPECT_FALSE(car->isBoosting());
            controls->nitroButton->Release();
            Seconds(3);
            EXPECT_GT(car->nitroAmount(), 0.1f);
        }
    }
    // 5 m/s^2 for 2 s is 10 m/s, or 36 km/h, so a margin of 20 leaves room for drag and gear
    // changes.
    EXPECT_GT(gain[1], gain[0] + 20.0f);  // about 5 m/s^2 more for 2 s
}

TEST_F(VehicleTest, SteeringLockNarrowsWithSpeedByType) {
    VehicleController* car = Scene();
    using ST = VehicleController::SteeringType;
    struct Case {
        ST type;
        float kmh;
        float lo, hi;  // the lock in degrees
    };
    // Equal bounds demand an exact lock, while the wider ones only fix the shape: the faster the
    // car, the narrower the lock, except for Constant.
    const Case cases[] = {
        {ST::Constant, 150, 35.0f, 35.0f}, {ST::Simple, 0, 35.0f, 35.0f}, {ST::Simple, 60, 18.0f, 19.5f},
        {ST::Simple, 200, 2.5f, 2.5f},     {ST::Curve, 5, 35.0f, 35.0f},  {ST::Curve, 60, 8.0f, 16.0f},
        {ST::Curve, 150, 1.0f, 3.0f},      {ST::Curve, 300, 0.3f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        car->steeringType = c.type;
        // The speed is written straight to the body and no step runs, so the lock must be worked
        // out from the current velocity when asked.
        car->rigid()->velocity = car->transform()->forward() * (c.kmh / 3.6f);
        EXPECT_GE(car->currentMaxSteerAngle(), c.lo - 1e-3f);
        EXPECT_LE(car->currentMaxSteerAngle(), c.hi + 1e-3f);
    }
}

TEST_F(VehicleTest, MoreEngineTorquePullsHarder) {
    // The speed-up pick-up multiplies the maximum torque; an upgrade raises it.
    float gain[2] = {0, 0};
    for (int boosted = 0; boosted < 2; ++boosted) {
        Restart();
        VehicleController* car = Scene();
        // Doubled before the gas is pressed, so the whole measured run uses the higher torque.
        if (boosted) car->maxEngineTorque *= 2;
        controls->gasButton->Press();
        Cruise(car, 170);
        Seconds(1.5f);  // the gearbox finds its gear
        // The baseline is taken only after the gearbox has settled, so a shift right after the
        // jump to 170 does not distort the gain.
        float v0 = car->speed();
        Seconds(2);
        gain[boosted] = car->speed() - v0;
    }
    EXPECT_GT(gain[1], 1.5f * gain[0]);
}

TEST_F(VehicleTest, ATorqueCurveIsScaledToTheMaximumTorque) {
    // The duel copy's stats: one gear, 550 N m at 4000 rpm, a curve through three points; the
    // points written out of rpm order drive the car the same.
    using Keys = std::vector<VehicleController::TorqueKey>;
    // The second list holds the same three points with the highest rpm first.
    const Keys orders[2] = {{{1000, 3750}, {4000, 550}, {7500, 366.66666f}},
                            {{7500, 366.66666f}, {1000, 3750}, {4000, 550}}};
    float times[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        Restart();
        VehicleController* car = Scene();
        car->topSpeed = 233;
        // With a single gear the car has to stay in gear 0 whatever the shift points say, and the
        // engine speed alone has to cover the range.
        car->gearCount = 1;
        car->finalRatio = 3.58f;
        car->minEngineRPM = 1000;
        car->maxEngineRPM = 7500;
        car->gearShiftUpRPM = 7500;
        car->gearShiftDownRPM = 4000;
        car->maxEngineTorque = 550;
        car->maxEngineTorqueAtRPM = 4000;
        car->engineTorqueCurve = orders[k];
        controls->gasButton->Press();
        times[k] = TimeTo(car, 150, 30);
        ASSERT_GE(times[k], 0);
        EXPECT_EQ(car->currentGear(), 0);
        EXPECT_LE(car->engineRPM(), 7500.0f);
        EXPECT_GT(car->engineRPM(), 4000.0f);
    }
    // Exact equality is fair here: both times are whole counts of 0.02 s frames from identical
    // scenes.
    EXPECT_EQ(times[0], times[1]);
}

TEST_F(VehicleTest, HardHitsOnTrafficStandOutFromBrushes) {
    // Keeps the impulse of the first contact with layer 8, the traffic layer. Road contacts and
    // later hits are ignored, and -1 means no hit yet.
    struct Probe : Behaviour {
        float first = -1;
        void OnCollisionEnter(const Collision& c) override {
            if (first < 0 && c.gameObject->layer == 8) first = c.impulse.magnitude();
        }
    };
    // Rear-ending a traffic car with 50 km/h to spare.
    {
        VehicleController* car = Scene();
        auto* probe = car->gameObject()->AddComponent<Probe>();
        car->canControl = false;
        // Half lengths of 2.2 and 2.25 m leave a gap of about 0.35 m, so the hit comes almost at
        // once.
        Traffic({0, 0.1f, 4.8f}, 20);
        // The closing speed is 13.9 m/s. Bringing 1400 kg and 1300 kg to a common speed takes an
        // impulse of about 9400, above the 8000 demanded below.
        car->rigid()->velocity = {0, 0, 20 + 50 / 3.6f};
        Seconds(1);
        ASSERT_GT(probe->first, 0);
        EXPECT_GT(probe->first, 2.0f * kHardHitImpulse);
        car->Repair();
        EXPECT_EQ(car->damage(), 0.0f);
    }
    // Side by side at 90 km/h, nudging right into a traffic car.
    {
        Restart();
        VehicleController* car = Scene();
        auto* probe = car->gameObject()->AddComponent<Probe>();
        car->topSpeed = 90;
        controls->gasButton->Press();
        // Half widths of 0.95 and 1.0 m leave about 0.35 m between the sides. 25 m/s is 90 km/h,
        // so the cars run level and only the sideways nudge closes the gap.
        Traffic({2.3f, 0.1f, 0}, 25);
        Cruise(car, 90);
        controls->rightButton->Press();
        Seconds(0.2f);
        controls->rightButton->Release();
        Seconds(2);
        // Makes sure they touched at all, since the -1 of a miss would pass the next check.
        ASSERT_GT(probe->first, 0);
        EXPECT_LT(probe->first, kHardHitImpulse);
    }
}

}  // namespace
}  // namespace vehicletest
