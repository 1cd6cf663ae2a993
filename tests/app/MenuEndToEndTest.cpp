// The whole road of a career race, headless, as a player takes it: boot, the menu, the first level
// on the map, start, a won race, the results' Next back to the map with the next level selected;
// then a lost race that leaves the progress as it was. Each start spends one fuel, saved at once.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/LevelButtonsUI.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PlaySectionUI.h"
#include "game/menus/WallClock.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/LevelFailedUI.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

constexpr int64_t kNow = 638'396'640'000'000'000;

class MenuEndToEndTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The time of day stands still here, so that no fuel comes back between the races.
        WallClock::UseSimulatedClock(kNow, /*followRealTime*/ false);
        scenes::RegisterAll();
        UserData::SetTutorialComplete(3);  // past the tutorial races
        UserData::SetGoToLevelSelection(false);
        UserData::SetLevelCompleted(false);
    }
    void TearDown() override {
        WallClock::UseSystemClock();
        engine::Physics::IgnoreLayerCollision(0, engine::LayerMask::NameToLayer("TrafficCar"), false);
        EngineTest::TearDown();
    }
    // Runs frames until `done` holds; false after `seconds` of real time.
    bool Until(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            if (each) each();
            Frames(1);
        }
        return done();
    }
    bool Tap(engine::Button* b) {
        return b && b->IsInteractable() && engine::EventSystem::Get().Click(b->gameObject());
    }
    static int Scene() { return engine::SceneManager::GetActiveScene().buildIndex(); }
    static MainMenuFacade* Menu() { return Scene() == 0 ? MainMenuFacade::Instance() : nullptr; }
    // Presses the start button of the map once the given level is selected.
    void StartLevel(int level) {
        ASSERT_TRUE(Until([] { return Menu() && Menu()->levelSelection->active; }, 10)) << "the map is open";
        ASSERT_TRUE(Until([&] { return Menu()->levelButtonsUI->selectedIndex == level; }, 5));
        auto* play = engine::FindObjectOfType<PlaySectionUI>();
        ASSERT_TRUE(
            Until([&] { return Tap(play->startButton.get()) && (Frames(1), Menu()->careerStarting()); }, 5));
    }
    // Races until the race ends, driving on or holding the brake; returns whether it was won.
    bool Race(bool drive) {
        bool over = false, won = false;
        engine::EventToken t = KX_PlayerHandler::OnPlayerDied.Add(
            [&](KX_PlayerHandler* car, KX_PlayerHandler::Scores, KX_PlayerHandler::LevelFailedReason) {
                over = true;
                won = car && !car->hasFailed;
            });
        EXPECT_TRUE(Until([] { return Scene() == 1 && KX_PlayerHandler::Instance(); }, 20))
            << "the race loads";
        engine::Physics::IgnoreLayerCollision(0, engine::LayerMask::NameToLayer("TrafficCar"));
        // The gas is automatic; a player who loses holds the brake and the handbrake all the way.
        engine::Input::SetButton("Brake", !drive);
        engine::Input::SetButton("Handbrake", !drive);
        Until([&] { return over; }, 200);
        engine::Input::SetButton("Brake", false);
        engine::Input::SetButton("Handbrake", false);
        KX_PlayerHandler::OnPlayerDied.Remove(t);
        EXPECT_TRUE(over);
        return won;
    }
};

TEST_F(MenuEndToEndTest, BootMenuWinNextToTheMapThenALoss) {
    ASSERT_TRUE(scenes::LoadFirstScene(""));
    ASSERT_TRUE(Until([] { return Menu() != nullptr; }, 30)) << "boot hands over to the menu";
    Frames(2);
    ASSERT_TRUE(Tap(Menu()->mainMenuUI->startButton.get()));
    StartLevel(0);
    EXPECT_TRUE(Race(/*drive*/ true)) << "one kilometre at full gas clears the first level";
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kComplete), 1);
    auto* results = engine::FindObjectOfType<FinalResultsUI>(true);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(Until([&] { return Tap(results->nextButton.get()); }, 20)) << "the results offer Next";
    // Back home on the map, the path to level 2 filled and level 2 selected.
    ASSERT_TRUE(Until([] { return Menu() && Menu()->levelSelection->active; }, 20));
    ASSERT_TRUE(Until([] { return Menu()->levelButtonsUI->selectedIndex == 1; }, 5));
    EXPECT_EQ(Menu()->mainMenuUI->Top(), Menu()->levelSelection.get());
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kSelectedLevel), 1);
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kComplete), 1);
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kCurrentFuel), 9);

    StartLevel(1);
    EXPECT_FALSE(Race(/*drive*/ false)) << "standing on the brake runs out of time";
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kComplete), 1);
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kCurrentFuel), 8);
    auto* failed = engine::FindObjectOfType<LevelFailedUI>(true);
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(Until([&] { return Tap(failed->homeButton.get()); }, 20));
    ASSERT_TRUE(Until([] { return Menu() != nullptr; }, 20)) << "home is the menu";
}

}  // namespace
