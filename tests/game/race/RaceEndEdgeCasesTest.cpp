// Edge cases of the race end and of leaving a race: sums and experience that would overflow, and a
// paused race left for another scene.
#include <gtest/gtest.h>

#include <climits>

#include "engine/audio/AudioListener.h"
#include "game/foundation/KX_API.h"
#include "game/race/KX_UIOptionsHandler.h"
#include "tests/game/race/RaceTestRig.h"

namespace race_test {
namespace {

class RaceEndEdgeCasesTest : public RaceTest {};

// Cash rates from a settings asset are only checked for being negative: a huge rate must pay the
// most a balance can hold, never wrap to a negative sum that takes cash away.
TEST_F(RaceEndEdgeCasesTest, HugeCashRatesSaturateTheRaceEndSums) {
    OverrideSettings({{"_totalDistanceMoneyMP", INT_MAX},
                      {"_totalNearMissMoneyMP", INT_MAX},
                      {"_totalOverspeedMoneyMP", INT_MAX},
                      {"_totalOppositeDirectionMP", INT_MAX}});
    engine::Prefs::SetInt("gametype", 1);
    RaceEvents events;
    MakeController();
    MakeCar();
    StartRace();
    car->distance = 2.5f;
    car->nearMisses = 3;
    car->highSpeedTotal = 10.5f;
    car->opposideDirectionTotal = 4.25f;

    car->GameOver().Forget();

    ASSERT_EQ(events.deaths.size(), 1u);
    EXPECT_EQ(events.deaths[0].sums, (KX_PlayerHandler::Scores{INT_MAX, INT_MAX, INT_MAX, INT_MAX}));
    EXPECT_EQ(KX_API::GetCurrency(), INT_MAX);
}

// A saved experience count at the top of its range stays there when a race is won.
TEST_F(RaceEndEdgeCasesTest, WonRaceKeepsATopExperienceCount) {
    engine::Prefs::SetInt("gametype", 1);
    engine::Prefs::SetInt("currentXP", INT_MAX - 10);
    MakeController();
    MakeCar();
    StartRace();

    car->GameOver().Forget();
    Frames(2, 0.02f);

    EXPECT_EQ(engine::Prefs::GetInt("currentXP", 0), INT_MAX);
}

// Home from the pause menu: the clocks and the listener are global, so the menu must not open
// stopped and silent.
TEST_F(RaceEndEdgeCasesTest, LeavingAPausedRaceRestoresTheClockAndTheListener) {
    engine::SceneManager::RegisterScene(7, "Menu", [](engine::Scene&) {});
    engine::Prefs::SetInt("gametype", 1);
    MakeController();
    MakeCar();
    StartRace();
    auto* options = engine::GameObject::Create("PauseMenu")->AddComponent<KX_UIOptionsHandler>();
    gph->Paused();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(engine::AudioListener::pause());

    options->MainMenu();
    engine::SceneManager::LoadSceneNow(7);

    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
}

}  // namespace
}  // namespace race_test
