// Upgrade levels bought in the garage, saved per car, and felt when the car is driven.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/storage/Prefs.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_VehicleUpgrade_UpgradeManager.h"
#include "game/race/KX_PlayerHandler.h"
#include "scenes/prefabs/PlayerCars.h"
#include "tests/engine/vehicle/VehicleFixture.h"

namespace {

using namespace engine;
using vehicletest::VehicleTest;

class UpgradeTest : public VehicleTest {
public:
    void SetUp() override {
        VehicleTest::SetUp();
        RegisterPlayerCarPrefabs();
    }

    // The garage's first car on the road, settled, engine running.
    VehicleController* Drive(int carIndex = 0) {
        Road();
        controls = MobileControls::Create();
        auto list = KX_PlayerCars::Instance();
        VehicleController* car = VehicleSpawner::Spawn(list->cars[carIndex].playerCar.get(), {0, 0, 0},
                                                       Quaternion::identity(), true, true, true);
        car->StartEngine();
        Steps(25);
        return car;
    }

    // The highest speed in 40 s of full gas from a standstill.
    float TopSpeedReached(VehicleController* car) {
        controls->gasButton->Press();
        float top = 0;
        for (int i = 0; i < 2000; ++i) {
            Steps(1);
            top = std::max(top, car->speed());
        }
        return top;
    }
    // km/h gained in two seconds of nitro from a 120 km/h cruise with the gas held.
    float NitroGain(VehicleController* car) {
        Cruise(car, 120);
        controls->gasButton->Press();
        controls->nitroButton->Press();
        Seconds(2);
        return car->speed() - 120;
    }
};

// One row per kind: every level from 0 to 5 bought in turn, then one purchase beyond the top.
// Price charged, level saved (read after a restart), and the car driven at each level. The garage
// cars spin their driven wheels up to 100 km/h and stop at the tyres' grip, so more torque and more
// brake torque are not felt yet: those rows check price and level only.
TEST_F(UpgradeTest, EachLevelChargesItsPriceSavesAndDrivesBetter) {
    struct Row {
        UpgradeKind kind;
        bool higherIsBetter;
        float (UpgradeTest::*measure)(VehicleController*);
    };
    const Row rows[] = {
        {UpgradeKind::Speed, true, &UpgradeTest::TopSpeedReached},
        {UpgradeKind::Engine, false, nullptr},
        {UpgradeKind::Brake, false, nullptr},
        {UpgradeKind::Handling, true, nullptr},
        {UpgradeKind::Nitro, true, &UpgradeTest::NitroGain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CarUpgrades::Name(row.kind));
        Restart();
        RegisterPlayerCarPrefabs();
        for (UpgradeKind k : CarUpgrades::kAll)
            CarUpgrades::SaveLevel(CarUpgrades::KeyRoot(0), k, 0);
        KX_API::AddCurrency(1000000);
        Prefs::Save();
        float previous = 0;
        for (int level = 0; level <= CarUpgrades::kMaxLevel + 1; ++level) {
            SCOPED_TRACE(level);
            if (level > 0) {
                const int before = KX_API::GetCurrency();
                const PurchaseResult r = GarageStore::BuyUpgrade(0, row.kind);
                if (level <= CarUpgrades::kMaxLevel) {
                    ASSERT_EQ(r, PurchaseResult::Bought);
                    EXPECT_EQ(before - KX_API::GetCurrency(), CarUpgrades::Price(row.kind, level - 1));
                } else {
                    EXPECT_EQ(r, PurchaseResult::Maxed);
                    EXPECT_EQ(KX_API::GetCurrency(), before);
                }
            }
            const int cash = KX_API::GetCurrency();
            Restart();  // what the disk kept
            RegisterPlayerCarPrefabs();
            const int expected = std::min(level, CarUpgrades::kMaxLevel);
            EXPECT_EQ(CarUpgrades::SavedLevel(0, row.kind), expected);
            EXPECT_EQ(KX_API::GetCurrency(), cash);
            if (level > CarUpgrades::kMaxLevel || !row.measure) continue;
            VehicleController* driven = Drive();
            const float value = (this->*row.measure)(driven);
            if (level > 0) {
                if (row.higherIsBetter)
                    EXPECT_GT(value, previous * 1.01f) << "level " << level << " adds nothing";
                else
                    EXPECT_LT(value, previous * 0.99f) << "level " << level << " adds nothing";
            }
            previous = value;
        }
    }
}

TEST_F(UpgradeTest, HandlingLevelsMoveTheSteeringHelpersFromTheCarsOwnToItsCap) {
    KX_API::AddCurrency(1000000);
    Prefs::Save();
    VehicleController* car = Drive();
    const float own = car->steerHelperAngularVelStrength;
    const float cap = car->GetComponent<KX_PlayerHandler>()->maxHandlingStrength;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(GarageStore::BuyUpgrade(0, UpgradeKind::Handling), PurchaseResult::Bought);
    Restart();
    RegisterPlayerCarPrefabs();
    car = Drive();
    EXPECT_FLOAT_EQ(car->steerHelperAngularVelStrength, cap);
    EXPECT_FLOAT_EQ(car->steerHelperLinearVelStrength, cap);
    EXPECT_GT(cap, own);
}

// Saved levels are outside data: a stale or edited value is brought into 0..5, never used as it is.
TEST_F(UpgradeTest, SavedLevelsOutsideTheRangeAreBroughtInside) {
    const std::string root = CarUpgrades::KeyRoot(0);
    for (auto [saved, read] : {std::pair{2, 2}, {-3, 0}, {9, 5}}) {
        Prefs::SetInt(root + "EngineLevel", saved);
        EXPECT_EQ(CarUpgrades::SavedLevel(0, UpgradeKind::Engine), read) << saved;
    }
    // A level of 9 sells nothing more and applies the cap, not beyond it.
    KX_API::AddCurrency(100000);
    EXPECT_EQ(GarageStore::BuyUpgrade(0, UpgradeKind::Engine), PurchaseResult::Maxed);
    EXPECT_EQ(KX_API::GetCurrency(), 100000);
    Prefs::SetInt(root + "EngineLevel", 9);
    VehicleController* car = Drive();
    EXPECT_FLOAT_EQ(car->maxEngineTorque, car->GetComponent<KX_PlayerHandler>()->maxEngineTorque);
}

TEST_F(UpgradeTest, AnUnownedCarTakesNoUpgradeAndNoCash) {
    KX_API::AddCurrency(100000);
    EXPECT_EQ(GarageStore::BuyUpgrade(3, UpgradeKind::Engine), PurchaseResult::NoSuchCar);
    EXPECT_EQ(GarageStore::BuyUpgrade(99, UpgradeKind::Engine), PurchaseResult::NoSuchCar);
    EXPECT_EQ(KX_API::GetCurrency(), 100000);
    EXPECT_EQ(CarUpgrades::SavedLevel(3, UpgradeKind::Engine), 0);
}

}  // namespace
