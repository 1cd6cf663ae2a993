// The bot starts its races from the menu like a player; out of fuel it puts the game away until
// the next unit is due, on the simulated wall clock, instead of waiting or stalling.
#include <gtest/gtest.h>

#include "app/core/AutoPlay.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/CarUpgrades.h"
#include "game/menus/GarageStore.h"
#include "game/menus/WallClock.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

class AutoPlayMenuTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        WallClock::UseSystemClock();
        EngineTest::TearDown();
    }
};

TEST_F(AutoPlayMenuTest, WithoutFuelTheBotWaitsForTheNextUnitAndThenStartsFromTheMenu) {
    constexpr int64_t kNow = 638'396'640'000'000'000;
    WallClock::UseSimulatedClock(kNow);
    engine::Prefs::SetInt(SaveKeys::kTutorialComplete, 3);
    engine::Prefs::SetInt(SaveKeys::kCurrentFuel, 0);
    engine::Prefs::SetString(SaveKeys::kLastRefillTime, WallClock::Encode(kNow));
    scenes::RegisterAll();
    ASSERT_TRUE(scenes::LoadFirstScene(""));
    app::Options o;
    o.races = 1;
    const nlohmann::json report = app::AutoPlay(o);
    EXPECT_FALSE(report["stalled"].get<bool>());
    EXPECT_EQ(report["racesStartedFromMenu"], 1);
    EXPECT_EQ(report["fuel"]["spent"], 1);
    EXPECT_EQ(report["fuel"]["waits"], 1);
    EXPECT_GE(report["fuel"]["secondsWaited"].get<double>(), 50.0);
    EXPECT_TRUE(report["results"][0]["startedFromMenu"].get<bool>());
    EXPECT_TRUE(report["tutorial"]["races"].empty()) << "a player past the tutorial";
}

// A save one race short of the second car, with the first car's small levels already bought: the
// bot races the first car, buys the second as soon as the cash covers it, races that one, and from
// then on spends what is left on the new car. The report names each race's car and every purchase.
TEST_F(AutoPlayMenuTest, TheBotBuysTheNextCarOnceItCanAffordItAndRacesIt) {
    WallClock::UseSimulatedClock(638'396'640'000'000'000);
    scenes::RegisterAll();
    ASSERT_TRUE(scenes::LoadFirstScene(""));
    UserData::SetTutorialComplete(3);  // past the tutorial and its guided purchase
    const int price = GarageStore::CarPrice(1);
    KX_API::AddCurrency(price - 1);
    for (UpgradeKind k : {UpgradeKind::Brake, UpgradeKind::Handling})
        CarUpgrades::SaveLevel(CarUpgrades::KeyRoot(0), k, 1);
    app::Options o;
    o.races = 3;
    const nlohmann::json report = app::AutoPlay(o);
    ASSERT_EQ(report["racesRun"], 3);
    const auto& cars = KX_PlayerCars::Instance()->cars;
    EXPECT_EQ(report["results"][0]["car"], cars[0].vehicleName);
    EXPECT_EQ(report["results"][1]["car"], cars[1].vehicleName);
    EXPECT_EQ(report["results"][2]["car"], cars[1].vehicleName);
    const nlohmann::json& bought = report["purchases"];
    ASSERT_GE(bought.size(), 1u);
    EXPECT_EQ(bought[0]["item"], "car");
    EXPECT_EQ(bought[0]["car"], cars[1].vehicleName);
    EXPECT_EQ(bought[0]["afterRace"], 1);
    EXPECT_EQ(bought[0]["price"], price);
    for (size_t i = 1; i < bought.size(); ++i) {
        EXPECT_NE(bought[i]["item"], "car");
        EXPECT_EQ(bought[i]["car"], cars[1].vehicleName) << "upgrades go to the car that races";
    }
    EXPECT_TRUE(GarageStore::Owns(1));
}

}  // namespace
