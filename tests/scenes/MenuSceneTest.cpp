// The main menu scene as a player meets it: the level map's states from the saved progress, the
// career start with its fuel, a start without fuel, the hard-level warning, back navigation with a
// popup over a panel that is still moving, and the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/UI.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/FuelUI.h"
#include "game/menus/InteractivityBlockerUI.h"
#include "game/menus/LevelButtonsUI.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigator.h"
#include "game/menus/PlaySectionUI.h"
#include "game/menus/TopBarUI.h"
#include "game/menus/WallClock.h"
#include "game/menus/WarningUI.h"
#include "scenes/LoadingScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/race/RaceScene.h"
#include "tests/support/EngineTest.h"

namespace {

using State = LevelSingleButtonUI::LevelButtonState;
// Drives the real menu scene through clicks, axes and frames, then reads the outcome from the
// widgets, the saved preferences and the active scene. Tests write the saved progress first, then
// call LoadMenu(), which builds the scene and fills the fixture's pointers, and mostly OpenMap()
// after it. Time-dependent values come from a simulated clock pinned to this instant, counted in
// the ticks of WallClock::kTicksPerSecond, so that fuel waits come out the same on each run.
constexpr int64_t kNow = 638'396'640'000'000'000;

class MenuSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Comes after the base SetUp(), which creates the engine that the calls below work on.
        WallClock::UseSimulatedClock(kNow);
        RegisterMenuScene();
        scenes::RegisterLoadingScene();
        UserData::SetTutorialComplete(3);
        UserData::SetGoToLevelSelection(false);
        UserData::SetLevelCompleted(false);
        GameData::SetSelectedPlayerCarIndex(0);
    }
    void TearDown() override {
        WallClock::UseSystemClock();
        EngineTest::TearDown();
    }
    // Must run before Tap(root->...) or OpenMap(). The pointers it stores belong to the scene just
    // loaded, so after a Restart() or another load it has to be called again before they are used.
    void LoadMenu() {
        engine::SceneManager::LoadSceneNow(kMenuSceneIndex);
        Frames(2);
        root = MainMenuFacade::Instance();
        ASSERT_NE(root, nullptr);
        buttons = root->levelButtonsUI.get();
        map = root->levelSelection.get();
        play = engine::FindObjectOfType<PlaySectionUI>(true);
        nav = engine::FindObjectOfType<MenuNavigator>(true);
        warning = engine::FindObjectOfType<WarningUI>(true);
    }
    // The click goes through the event system and must be accepted there, unlike a direct call to
    // the handler. One frame then runs so that the effects can be read.
    void Tap(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(engine::EventSystem::Get().Click(b->gameObject()));
        Frames(1);
    }
    // Expects the title screen to be showing. The half second lets the panel's transition play
    // before the map is used.
    void OpenMap() {
        Tap(root->mainMenuUI->startButton.get());
        Seconds(0.5f);
        ASSERT_TRUE(map->active);
    }
    int Scene() const { return engine::SceneManager::GetActiveScene().buildIndex(); }

    // Borrowed from the loaded scene, not owned, and null until LoadMenu() has run.
    MainMenuFacade* root = nullptr;
    LevelButtonsUI* buttons = nullptr;
    LevelSelection* map = nullptr;
    PlaySectionUI* play = nullptr;
    MenuNavigator* nav = nullptr;
    WarningUI* warning = nullptr;
};

TEST_F(MenuSceneTest, TheMapShowsClearedSelectedAndLockedLevelsFromTheSavedProgress) {
    const struct {
        int complete;
        int cleared;
        int selected;  // -1: none
    } cases[] = {{0, 0, 0}, {7, 7, 7}, {44, 44, 44}, {45, 45, -1}, {-3, 0, 0}, {999, 45, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complete);
        // The data folder outlives the restart, so each case writes both progress keys again
        // instead of relying on a blank store.
        Restart();
        WallClock::UseSimulatedClock(kNow);
        UserData::SetTutorialComplete(3);  // past the tutorial, or the menu sends the player to the race
        engine::Prefs::SetInt(SaveKeys::kComplete, c.complete);
        // 3 is not the expected selection of any case, so the check below can tell a saved
        // selection that was replaced from one left alone.
        engine::Prefs::SetInt(SaveKeys::kSelectedLevel, 3);
        LoadMenu();
        OpenMap();
        ASSERT_EQ(buttons->levelSingleButtonUIs.size(), 45u);
        int cleared = 0, locked = 0, selected = -1;
        for (auto& b : buttons->levelSingleButtonUIs) {
            // Counted from the check mark rather than from currentState, so the two displays are
            // checked independently.
            if (b->checkMarkImage->gameObject()->activeSelf()) ++cleared;
            if (b->currentState == State::Locked) ++locked;
            if (b->currentState == State::Selected) selected = b->GetIndex();
        }
        EXPECT_EQ(cleared, c.cleared);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(buttons->selectedIndex, c.selected);
        // Everything that is neither cleared nor the one selected level: 45 - 7 - 1 = 37 for the
        // second case. With all 45 cleared the sum is -1, hence the floor of 0.
        EXPECT_EQ(locked, std::max(0, 45 - c.cleared - 1));
        EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kSelectedLevel), c.selected >= 0 ? c.selected : 3);
        // With no level selected there is nothing to start, and the play section is folded away.
        EXPECT_EQ(play->folded(), c.selected < 0);
        if (c.selected >= 0) {
            // Labels count from 1, so index 44 reads "LEVEL 45".
            EXPECT_EQ(map->levelTxt->text, "LEVEL " + std::to_string(c.selected + 1));
        }
    }
}

TEST_F(MenuSceneTest, ALevelShowsItsObjectiveRewardsAndWhetherItsBonusWasPaid) {
    // One cleared level makes level 2 the selected one. Its bonus is unpaid, so the gold amount
    // shows, while level 1 has the paid marker set below.
    engine::Prefs::SetInt(SaveKeys::kComplete, 1);
    engine::Prefs::SetInt("CareerLevel_01", 1);  // the race paid level 1's bonus gold
    LoadMenu();
    OpenMap();
    EXPECT_EQ(map->objectiveStatement->text, "MAKE 6 NEAR MISSES IN 90 SECONDS");
    // The loading screen takes its "NEXT:" line from this same GameData text, so the two must
    // agree.
    EXPECT_EQ(GameData::ObjectiveText(), map->objectiveStatement->text);
    EXPECT_EQ(map->goldTxt->text, "5");
    Tap(buttons->levelSingleButtonUIs[0]->button.get());
    EXPECT_EQ(map->levelTxt->text, "LEVEL 1");
    EXPECT_EQ(map->goldTxt->text, "Aquired");
    EXPECT_NE(map->cashTxt->text, "0");
}

TEST_F(MenuSceneTest, ACareerStartSpendsOneFuelAndGoesThroughTheLoadingScreenOnly) {
    // Levels 1 and 2 are cleared and level 3 is preselected, so the tap on index 1 below has to
    // replace that selection.
    engine::Prefs::SetInt(SaveKeys::kComplete, 2);
    LoadMenu();
    OpenMap();
    Tap(buttons->levelSingleButtonUIs[1]->button.get());  // a cleared level can be raced again
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kSelectedLevel), 1);
    Seconds(0.5f);
    Tap(play->startButton.get());
    EXPECT_TRUE(root->careerStarting());
    EXPECT_TRUE(root->interactivityBlockerUI->shown());
    // SetUp() left this at 3; a successful start moves it on to 4.
    EXPECT_EQ(UserData::TutorialComplete(), 4);
    std::vector<int> scenes;
    // The loading screen may already be done within these seconds when the race's data is warm.
    for (int i = 0; i < 60 * 8 && (scenes.empty() || scenes.back() != kRaceSceneIndex); ++i) {
        Frames(1);
        // Records a scene index when it differs from the last one, so a full run gives menu,
        // loading, race however many frames each lasts.
        if (scenes.empty() || scenes.back() != Scene()) scenes.push_back(Scene());
    }
    if (scenes.size() == 3) {
        EXPECT_EQ(scenes.back(), kRaceSceneIndex);
    }
    // Cuts off the race, which may or may not have been reached in time, so the comparison covers
    // the first two scenes. A run that never left the menu has one entry and still fails.
    scenes.resize(std::min<size_t>(scenes.size(), 2));
    // The local vector does not hide the namespace of the same name here: a name before :: is
    // looked up among namespaces, types and templates, not variables.
    EXPECT_EQ(scenes, (std::vector<int>{kMenuSceneIndex, scenes::kLoadingSceneIndex}))
        << "the menu never reloads itself";
    // The test never sets the fuel, so 9 is the starting amount less the one spent.
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kCurrentFuel), 9);
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kSelectedLevel), 1);
    EXPECT_EQ(GameData::SelectedGameMode(), GameData::GameMode::CAREER);
}

TEST_F(MenuSceneTest, AStartWithoutFuelStartsNothingSaysWhyAndTheMenuStaysUsable) {
    engine::Prefs::SetInt(SaveKeys::kComplete, 3);
    engine::Prefs::SetInt(SaveKeys::kCurrentFuel, 0);
    // The last refill lies 20 seconds back, so a wait ending on a whole minute has 60 - 20 = 40
    // seconds in its last part, the "40s" looked for below.
    engine::Prefs::SetString(SaveKeys::kLastRefillTime,
                             WallClock::Encode(kNow - 20 * WallClock::kTicksPerSecond));
    LoadMenu();
    OpenMap();
    engine::LogCapture log;
    Tap(play->startButton.get());
    EXPECT_FALSE(root->careerStarting());
    EXPECT_FALSE(root->interactivityBlockerUI->shown());
    // The refused start must leave the stage alone, where a successful one would make it 4.
    EXPECT_EQ(UserData::TutorialComplete(), 3);
    auto* info = root->infoDisplayer.get();
    ASSERT_TRUE(info->info->activeSelf());
    EXPECT_NE(info->infoDescText->text.find("no fuel left"), std::string::npos) << info->infoDescText->text;
    EXPECT_NE(info->infoDescText->text.find("40s"), std::string::npos) << info->infoDescText->text;
    Seconds(5);
    EXPECT_EQ(Scene(), kMenuSceneIndex);
    EXPECT_FALSE(info->info->activeSelf()) << "the message goes by itself";
    // Still usable: another level can be picked, and back leads to the title screen.
    Tap(buttons->levelSingleButtonUIs[0]->button.get());
    EXPECT_EQ(buttons->selectedIndex, 0);
    Tap(root->topBarUI->backButton.get());
    Seconds(0.5f);
    // With no panel above it, the title screen is its own top.
    EXPECT_EQ(root->mainMenuUI->Top(), root->mainMenuUI.get());
    EXPECT_TRUE(root->mainMenuUI->active);
}

TEST_F(MenuSceneTest, AHardLevelAsksFirstForTheCarThatWillRace) {
    // Level 13 wants 202 km/h; the first car does 180, the top car 324.
    engine::Prefs::SetInt(SaveKeys::kComplete, 12);
    for (int car : {18, 0}) {
        SCOPED_TRACE(car);
        // Set before the menu loads, so the scene is built with this car. Car 18 passes, since 324
        // is above 202; car 0 falls short at 180 and gets the question.
        GameData::SetSelectedPlayerCarIndex(car);
        LoadMenu();
        OpenMap();
        Tap(play->startButton.get());
        if (car == 18) {
            EXPECT_TRUE(root->careerStarting()) << "a fast car starts at once";
            continue;
        }
        EXPECT_FALSE(root->careerStarting());
        Seconds(1);
        ASSERT_TRUE(warning->gameObject()->activeSelf());
        EXPECT_EQ(warning->suggestionText->text, "Upgrade Required");
        Tap(warning->yesButton.get());
        // The warning advises but does not forbid: accepting it starts the career with the slow
        // car.
        EXPECT_TRUE(root->careerStarting());
    }
}

TEST_F(MenuSceneTest, BackClosesAPopupOpenedDuringAPanelTransitionBeforeThePanel) {
    LoadMenu();
    MainMenuUI* menu = root->mainMenuUI.get();
    // Called directly because OpenMap() would wait until the transition was over. Two frames later
    // the panel is still moving, which is the case under test.
    root->GameType_OnCareerButtonClicked();  // the map slides in...
    Frames(2);
    root->OnWarningUIOpenRequest.Invoke();  // ...and a popup opens over it meanwhile
    Seconds(1);
    ASSERT_TRUE(warning->gameObject()->activeSelf());
    // Top() follows the panels and not the popup, so it names the map both before and after the
    // popup closes.
    EXPECT_EQ(menu->Top(), map);
    EXPECT_TRUE(nav->Back());
    Seconds(1);
    EXPECT_FALSE(warning->gameObject()->activeSelf());
    EXPECT_EQ(menu->Top(), map) << "the popup went first";
    EXPECT_TRUE(nav->Back());
    Seconds(1);
    EXPECT_EQ(menu->Top(), menu);
    EXPECT_TRUE(menu->active);
    EXPECT_FALSE(map->active);
    EXPECT_FALSE(root->topBarUI->backButton->gameObject()->activeSelf()) << "nothing further back";
}

TEST_F(MenuSceneTest, ArrowsMoveTheFocusAndEnterPresses) {
    LoadMenu();
    // Holds the axis for one frame and lets it go for another, so that the next call arrives as a
    // new press.
    auto key = [&](const char* axis, float v) {
        engine::Input::SetAxis(axis, v);
        Frames(1);
        engine::Input::SetAxis(axis, 0);
        Frames(1);
    };
    auto enter = [&] {
        engine::Input::SetButton("Submit", true);
        Frames(1);
        engine::Input::SetButton("Submit", false);
        Frames(1);
    };
    key("Vertical", -1);
    EXPECT_EQ(nav->focused(), root->mainMenuUI->startButton.get()) << "the career button first";
    enter();
    Seconds(0.6f);
    ASSERT_TRUE(map->active);
    key("Horizontal", 1);
    EXPECT_EQ(nav->focused(), play->startButton.get()) << "then the start button";
    key("Horizontal", -1);
    // Checked first because a null focus would also pass the inequality below.
    ASSERT_NE(nav->focused(), nullptr);
    EXPECT_NE(nav->focused(), play->startButton.get());
    engine::Input::SetButton("Cancel", true);
    Frames(1);
    engine::Input::SetButton("Cancel", false);
    Seconds(0.6f);
    EXPECT_FALSE(map->active);
    EXPECT_TRUE(root->mainMenuUI->active);
}

// Every screen of the menu at the canvas size and at 1280x720: no text off screen or off its panel,
// none overlapping another or hidden under a widget.
TEST_F(MenuSceneTest, EveryScreenIsLaidOutCleanlyAtBothSizes) {
    engine::Prefs::SetInt(SaveKeys::kComplete, 3);
    engine::Prefs::SetInt(SaveKeys::kCurrentFuel, 0);
    engine::Prefs::SetString(SaveKeys::kLastRefillTime, WallClock::Encode(kNow));
    LoadMenu();
    auto check = [&](const char* screen) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
            engine::Screen::SetResolution(w, h);
            Frames(1);
            auto issues = engine::CheckLayout();
            // What a popup covers is meant to be hidden.
            std::erase_if(issues, [](const engine::LayoutIssue& i) {
                // Drops a finding when both conditions hold. Text that runs off screen or off its
                // panel is still reported, even inside a popup.
                return i.kind == engine::LayoutIssue::Kind::Covered &&
                       i.message.find("is under MenuPopupCanvas/") != std::string::npos;
            });
            EXPECT_TRUE(issues.empty()) << screen << " " << w << "x" << h << ":\n"
                                        << engine::DescribeLayoutIssues(issues);
        }
        // Back to the canvas size, so the taps between two checks happen at the same resolution as
        // in the other tests.
        engine::Screen::SetResolution(1920, 1080);
    };
    Seconds(1);
    check("title");
    OpenMap();
    Seconds(1);
    check("level map");
    Tap(play->startButton.get());  // no fuel: the message
    Seconds(0.5f);
    check("no fuel");
    // Gives the no-fuel message time to leave, so that the warning is checked without it.
    Seconds(4);
    engine::Prefs::SetInt(SaveKeys::kCurrentFuel, 5);
    root->OnWarningUIOpenRequest.Invoke();
    Seconds(1);
    check("hard-level warning");
}

}  // namespace
