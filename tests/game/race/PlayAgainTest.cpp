// Play again on the results card and on the failure card: the race is played again in the scene it
// was played in (by night, in the rain), not in the day race.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/LevelFailedUI.h"
#include "tests/support/EngineTest.h"

namespace {

class PlayAgainTest : public testsupport::EngineTest {};

TEST_F(PlayAgainTest, BothEndCardsReloadTheSceneTheyAreIn) {
    // Stand-ins for the day race and one of its looks; each counts its loads.
    static int dayLoads = 0, lookLoads = 0;
    auto build = [](int* loads) {
        return [loads](engine::Scene&) {
            ++*loads;
            engine::GameObject* go = engine::GameObject::Create("End Cards");
            go->AddComponent<FinalResultsUI>();
            go->AddComponent<LevelFailedUI>();
        };
    };
    engine::SceneManager::RegisterScene(1, "Day Race", build(&dayLoads));
    engine::SceneManager::RegisterScene(4, "Night Race", build(&lookLoads));
    for (const char* card : {"results", "failure"}) {
        SCOPED_TRACE(card);
        dayLoads = lookLoads = 0;
        engine::SceneManager::LoadSceneNow(4);
        Frames(2);
        if (std::string(card) == "results")
            engine::FindObjectOfType<FinalResultsUI>(true)->PlayAgain();
        else
            engine::FindObjectOfType<LevelFailedUI>(true)->Restart();
        Seconds(3);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 4);
        EXPECT_EQ(lookLoads, 2);
        EXPECT_EQ(dayLoads, 0);
    }
}

}  // namespace
