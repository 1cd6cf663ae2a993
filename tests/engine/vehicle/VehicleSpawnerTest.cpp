/*
 * Exercises VehicleSpawner through the VehicleTest fixture: spawning from a prefab, and the
 * registry behind ActivePlayerVehicle. Spawn builds the car and, when its player flag is set, also
 * registers it; later registrations, destruction and DeRegisterPlayerVehicle then change which car
 * is reported. The tests ask again after such changes, so the order of calls inside a test is part
 * of what it checks.
 */
#include "tests/engine/vehicle/VehicleFixture.h"

namespace vehicletest {
namespace {

TEST_F(VehicleTest, SpawnSetsRegistrationControlAndEngine) {
    struct Case {
        bool player, control, engineOn;
    };
    // All four pairs of player and control occur, and engineOn is true just where those two
    // differ, so a spawner that swapped two of the flags would fail at least one row.
    const Case cases[] = {
        {true, false, true}, {false, false, false}, {true, true, false}, {false, true, true}};
    for (const Case& c : cases) {
        // Needed because the first row registers a car while the second expects no active vehicle
        // at all.
        Restart();
        Road();
        auto* v = VehicleSpawner::Spawn(prefab, {3, 0, 7}, Quaternion::Euler(0, 90, 0), c.player, c.control,
                                        c.engineOn);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->gameObject()->name(), "TestCar(Clone)");
        EXPECT_EQ(v->transform()->position(), (Vector3{3, 0, 7}));
        EXPECT_EQ(v->canControl, c.control);
        EXPECT_EQ(v->engineRunning, c.engineOn);
        EXPECT_EQ(VehicleSpawner::ActivePlayerVehicle(), c.player ? v : nullptr);
    }
}

TEST_F(VehicleTest, ThePlayerVehicleIsTheLatestRegistrationThatStillExists) {
    Road();
    auto* real = VehicleSpawner::Spawn(prefab, {0, 0, 0}, Quaternion::identity(), true, false, true);
    // The duel intro: a copy registered on top, then destroyed.
    auto* copy = VehicleSpawner::Spawn(prefab, {0, 0, -4.5f}, Quaternion::identity(), true, true, true);
    EXPECT_EQ(VehicleSpawner::ActivePlayerVehicle(), copy);
    Destroy(copy->gameObject());
    Steps(1);
    EXPECT_EQ(VehicleSpawner::ActivePlayerVehicle(), real);
    // Registering again moves a car to the top, once.
    auto* other = VehicleSpawner::Spawn(prefab, {5, 0, 0}, Quaternion::identity(), true, false, false);
    // The order before this call is real, other; afterwards it is other, real. Had real been kept
    // twice, the second deregistration below would uncover it again instead of leaving nothing.
    VehicleSpawner::RegisterPlayerVehicle(real, true, true);
    EXPECT_EQ(VehicleSpawner::ActivePlayerVehicle(), real);
    EXPECT_TRUE(real->canControl);
    VehicleSpawner::DeRegisterPlayerVehicle();
    EXPECT_EQ(VehicleSpawner::ActivePlayerVehicle(), other);
    VehicleSpawner::DeRegisterPlayerVehicle();
    EXPECT_EQ(VehicleSpawner::ActivePlayerVehicle(), nullptr);
    VehicleSpawner::DeRegisterPlayerVehicle();  // nothing left: no harm
}

TEST_F(VehicleTest, SpawningSomethingThatIsNoCarFailsCleanly) {
    LogCapture log;
    Prefab box{"Crate", [](GameObject& root) { root.AddComponent<BoxCollider>(); }};
    EXPECT_EQ(VehicleSpawner::Spawn(box, {0, 0, 0}, Quaternion::identity(), true, true, true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no VehicleController"));
    Steps(1);
    EXPECT_EQ(GameObject::Find("Crate(Clone)"), nullptr);
    EXPECT_EQ(VehicleSpawner::ActivePlayerVehicle(), nullptr);
    // The cast gives the null a Prefab pointer type; this case is reported with its own message,
    // not the missing-controller one.
    EXPECT_EQ(VehicleSpawner::Spawn(static_cast<const Prefab*>(nullptr), {}, Quaternion::identity(), true,
                                    true, true),
              nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no car prefab"));
}

}  // namespace
}  // namespace vehicletest
