// Upgrade levels bought in the garage, saved per car, and felt when the car is driven.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/storage/Prefs.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_VehicleUpgrade_UpgradeManager.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/KX_TrafficCar.h"
#include "scenes/prefabs/PlayerCars.h"
#include "scenes/race/TrafficPrefabs.h"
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

    // A garage car on the road, settled, engine running.
    VehicleController* Drive(int carIndex = 0) {
        Road();
        controls = MobileControls::Create();
        auto list = KX_PlayerCars::Instance();
        VehicleController* car = VehicleSpawner::Spawn(list->cars[carIndex].playerCar.get(), {0, 0.6f, 0},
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
    // Seconds from a standstill to 100 km/h at full gas.
    float ZeroToHundred(VehicleController* car) {
        controls->gasButton->Press();
        return TimeTo(car, 100, 20);
    }
    // Metres from 200 km/h to a stop on full brake.
    float StopFromTwoHundred(VehicleController* car) {
        Cruise(car, 200);
        const float z0 = car->transform()->position().z;
        controls->brakeButton->Press();
        for (int i = 0; i < 1000 && car->speed() > 0.5f; ++i)
            Steps(1);
        return car->transform()->position().z - z0;
    }
    // Metres the car moves sideways in 0.7 s of full right steer at 150 km/h.
    float SideStep(VehicleController* car) {
        controls->gasButton->Press();
        Cruise(car, 150);
        const float x0 = car->transform()->position().x;
        controls->rightButton->Press();
        Seconds(0.7f);
        return car->transform()->position().x - x0;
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
// Price charged, level saved (read after a restart), and the first car driven at each level: every
// level must beat the one before by more than 1 %.
TEST_F(UpgradeTest, EachLevelChargesItsPriceSavesAndDrivesBetter) {
    struct Row {
        UpgradeKind kind;
        bool higherIsBetter;
        float (UpgradeTest::*measure)(VehicleController*);
        const char* unit;
    };
    const Row rows[] = {
        {UpgradeKind::Speed, true, &UpgradeTest::TopSpeedReached, "km/h reached"},
        {UpgradeKind::Engine, false, &UpgradeTest::ZeroToHundred, "s to 100 km/h"},
        {UpgradeKind::Brake, false, &UpgradeTest::StopFromTwoHundred, "m to stop from 200 km/h"},
        {UpgradeKind::Handling, true, &UpgradeTest::SideStep, "m sideways in 0.7 s at 150 km/h"},
        {UpgradeKind::Nitro, true, &UpgradeTest::NitroGain, "km/h gained in 2 s of nitro"},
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
        std::string figures;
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
            if (level > CarUpgrades::kMaxLevel) continue;
            VehicleController* driven = Drive();
            const float value = (this->*row.measure)(driven);
            figures += " " + std::to_string(value).substr(0, 5);
            if (level > 0) {
                if (row.higherIsBetter)
                    EXPECT_GT(value, previous * 1.01f) << "level " << level << " adds nothing";
                else
                    EXPECT_LT(value, previous * 0.99f) << "level " << level << " adds nothing";
            }
            previous = value;
        }
        std::printf("%s, levels 0-5 (%s):%s\n", CarUpgrades::Name(row.kind), row.unit, figures.c_str());
    }
}

// Stronger engines must not outgrow the race's stuck recovery, which puts a car back on the road when
// it drops below 5 km/h: held at full gas against a crashed traffic car, the first and the last car,
// at engine level 0 and 5, push it at walking pace only.
TEST_F(UpgradeTest, AtAnyEngineLevelACarPushesACrashedTrafficCarAtWalkingPaceOnly) {
    for (int carIndex : {0, kPlayerCarCount - 1}) {
        for (int level : {0, CarUpgrades::kMaxLevel}) {
            SCOPED_TRACE(testing::Message() << "car " << carIndex << ", engine level " << level);
            Restart();
            RegisterPlayerCarPrefabs();
            scenes::SetUpRaceLayers();
            scenes::RegisterTrafficPrefabs();
            CarUpgrades::SaveLevel(CarUpgrades::KeyRoot(carIndex), UpgradeKind::Engine, level);
            VehicleController* car = Drive(carIndex);
            GameObject::Find("Road")->layer = scenes::kRoadLayer;  // traffic rides above the road
            GameObject* traffic =
                Instantiate(*Prefabs::Find("Traffic Sedan"), {0, 0, 5}, Quaternion::identity());
            auto* crashed = traffic->GetComponent<KX_TrafficCar>();
            ASSERT_TRUE(crashed);
            crashed->crashed = true;
            crashed->desiredSpeed = 0;
            controls->gasButton->Press();
            Seconds(10);  // settled against it
            float fastest = 0;
            for (int i = 0; i < 100; ++i) {
                Steps(1);
                fastest = std::max(fastest, car->speed());
            }
            EXPECT_GT(fastest, 0.5f) << "it does push";
            EXPECT_LT(fastest, 5.0f) << "km/h";
            EXPECT_LT(traffic->transform()->position().z - car->transform()->position().z, 5.0f)
                << "still against it";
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
