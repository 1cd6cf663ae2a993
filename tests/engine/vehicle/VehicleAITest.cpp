/*
 * Checks that an AI driver follows a target by driving the same VehicleController the player uses:
 * it waits for the start distance, steers, stops short and hands control back. Place builds the
 * scene and attaches the driver, and the tests then run simulated time and look at position, speed
 * and following(). Distances are in metres and speed() is in km/h.
 */
#include "tests/engine/vehicle/VehicleFixture.h"

namespace vehicletest {
namespace {

// Plain pointers into the running scene; target must not be used after a test destroys it.
struct Chase {
    VehicleController* car;
    VehicleAI* ai;
    GameObject* target;
};

class VehicleAITest : public VehicleTest {
protected:
    // Scene lets the car settle before the driver is added. No step runs between adding the driver
    // and setting its distances, so it first runs with these values.
    Chase Place(Vector3 targetAt, float startDistance, float stopDistance) {
        VehicleController* car = Scene();
        GameObject* target = GameObject::Create("Target");
        target->tag = "AITargetForPlayerCutScene";
        target->transform()->SetPosition(targetAt);
        auto* ai = car->gameObject()->AddComponent<VehicleAI>();
        ai->SetTarget(GameObject::FindWithTag("AITargetForPlayerCutScene"));
        ai->startFollowDistance = startDistance;
        ai->stopFollowDistance = stopDistance;
        return {car, ai, target};
    }
};

TEST_F(VehicleAITest, ReachesATarget300MetresAheadAndStops) {
    Chase c = Place({0, 0, 300}, 1000, 10);
    float maxX = 0, top = 0;
    // At most 3000 steps of 0.02 s, or 60 s. On a timeout the checks below report what was not
    // reached.
    for (int i = 0; i < 60 * 50; ++i) {
        Steps(1);
        maxX = std::max(maxX, std::fabs(c.car->transform()->position().x));
        top = std::max(top, c.car->speed());
        // All three are needed: a car still rolling through the 10 m circle has not stopped yet.
        if (!c.ai->following() && c.ai->distanceToTarget() <= 10 && std::fabs(c.car->speed()) < 0.5f) break;
    }
    EXPECT_LE(c.ai->distanceToTarget(), 10.0f);
    EXPECT_GE(c.ai->distanceToTarget(), 2.0f);  // stopped short of it, not on it
    EXPECT_LT(std::fabs(c.car->speed()), 0.5f);
    EXPECT_LT(maxX, 0.3f);  // kept its lane all the way
    EXPECT_GT(top, 100.0f);
}

TEST_F(VehicleAITest, SteersIntoTheTargetsLaneAndSettlesThere) {
    Chase c = Place({3.5f, 0, 400}, 1000, 10);
    Seconds(15);
    // The expected path is the straight line from the start to the target: at z = 200 the car
    // should be near x = 1.75.
    EXPECT_NEAR(c.car->transform()->position().x, 3.5f * c.car->transform()->position().z / 400.0f, 0.6f);
    // No weaving: the heading error is small and the yaw rate calm.
    EXPECT_LT(std::fabs(c.car->rigid()->angularVelocity.y), 0.05f);
}

TEST_F(VehicleAITest, ADriverAddedToADrivenCarTakesOverAndGivesBackWhenRemoved) {
    VehicleController* car = Scene();
    Seconds(1);  // the controls hold no pedal: the car stands
    EXPECT_LT(std::fabs(car->transform()->position().z), 0.5f);
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, 400});
    auto* ai = car->gameObject()->AddComponent<VehicleAI>();
    ai->SetTarget(target);
    ai->startFollowDistance = 1000;
    Seconds(4);
    EXPECT_GT(car->transform()->position().z, 10.0f);
    Destroy(ai);
    // One step lets the removal take effect before the pedal is used.
    Steps(1);
    controls->brakeButton->Press();  // the controls drive again
    Seconds(4);
    // A driver still in charge would be heading for the target 400 m away, so a halt shows that
    // the brake button is being read.
    EXPECT_LT(car->speed(), 1.0f);
}

TEST_F(VehicleAITest, WaitsUntilTheTargetComesWithinTheStartDistance) {
    // The target is 300 m off and the start distance is 100 m, so the driver has to hold the car.
    Chase c = Place({0, 0, 300}, 100, 10);
    Seconds(3);
    EXPECT_FALSE(c.ai->following());
    EXPECT_LT(std::fabs(c.car->transform()->position().z), 0.5f);
    c.ai->startFollowDistance = 50000;  // the duel's release
    Seconds(3);
    EXPECT_TRUE(c.ai->following());
    EXPECT_GT(c.car->transform()->position().z, 10.0f);
}

TEST_F(VehicleAITest, DrivesOnlyWhileTheCarMayBeControlledAndBrakesWithoutATarget) {
    Chase c = Place({0, 0, 300}, 1000, 10);
    c.car->canControl = false;
    Seconds(2);
    EXPECT_LT(std::fabs(c.car->speed()), 0.5f);
    c.car->canControl = true;
    Seconds(3);
    // Without real speed here, the stop checked below would prove nothing.
    ASSERT_GT(c.car->speed(), 30.0f);
    // The driver still has this target set, and has to notice that it is gone and brake.
    Destroy(c.target);
    Seconds(4);
    EXPECT_LT(std::fabs(c.car->speed()), 0.5f);
    EXPECT_FALSE(c.ai->following());
}

}  // namespace
}  // namespace vehicletest
