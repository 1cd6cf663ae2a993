// The bot starts its races from the menu like a player; out of fuel it puts the game away until
// the next unit is due, on the simulated wall clock, instead of waiting or stalling.
#include <gtest/gtest.h>

#include "app/core/AutoPlay.h"
#include "game/foundation/SaveKeys.h"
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

}  // namespace
