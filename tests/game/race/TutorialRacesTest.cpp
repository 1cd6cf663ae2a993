// The two tutorial races as a new player meets them, from an empty data folder: every prompt in
// turn, the race stopped while a prompt waits and running again after the tap it asks for, the
// finish, and the saved tutorial index that sends the player on.
#include <gtest/gtest.h>

#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Screen.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_GamePlayHandler.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

constexpr const char* kPrompts = "TutorialCanvas/Content/";
constexpr const char* kNext = "PopupCanvas/FinalResultsUI/Card/Buttons/Next";

class TutorialRacesTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // A new player: an engine over an empty data folder, nothing saved at all.
        engine.reset();
        engine::EngineOptions o;
        o.dataDir = newPlayer_.path().string();
        engine = std::make_unique<engine::Engine>(o);
        ASSERT_TRUE(engine::Prefs::Keys().empty());
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Named(path);
        return go && go->activeInHierarchy();
    }
    void RealSeconds(double s) {
        const double until = engine::Time::realtimeSinceStartup() + s;
        RunUntil([&] { return engine::Time::realtimeSinceStartup() >= until; }, static_cast<float>(s) + 1);
    }
    void ExpectCleanLayout(const std::string& screen) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
            engine::Screen::SetResolution(w, h);
            Frames(1);
            const auto issues = engine::CheckLayout();
            EXPECT_TRUE(issues.empty()) << screen << " at " << w << "x" << h << ":\n"
                                        << engine::DescribeLayoutIssues(issues);
        }
        engine::Screen::SetResolution(1920, 1080);
    }
    // Waits for the prompt, checks that the race stands still under it (at once, or after the half
    // second glide) and stays so while the player reads.
    void Prompt(const std::string& name, bool stopsAtOnce = false) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(RunUntil([&] { return Shown(kPrompts + name); }, 15)) << "the prompt never came";
        if (stopsAtOnce) {
            EXPECT_EQ(engine::Time::timeScale(), 0);
        }
        RealSeconds(0.6);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        const double gameTime = engine::Time::time();
        RealSeconds(2);
        EXPECT_EQ(engine::Time::time(), gameTime) << "the race waits for the player";
        EXPECT_TRUE(Shown(kPrompts + name));
        ExpectCleanLayout(name);
    }
    // After the tap: the prompt goes and the race runs again (at once, or after the glide).
    void Resumed(const std::string& name, bool atOnce = false) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Shown(kPrompts + name));
        if (atOnce) {
            EXPECT_EQ(engine::Time::timeScale(), 1);
        }
        RealSeconds(0.6);
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
    testsupport::TempDir newPlayer_;

    void Tap(const std::string& path) { Click(Named(path)); }
    void HoldAndLetGo(const std::string& path) {
        Press(Named(path));
        Release(Named(path));
    }
    // Drives to the results and presses Next; true when the results came.
    bool FinishAndGoOn() {
        if (!RunUntil([] { return Shown(kNext); }, 180)) return false;
        RealSeconds(1);
        Tap(kNext);
        return true;
    }
};

TEST_F(TutorialRacesTest, ANewPlayerIsGuidedThroughBothTutorialRaces) {
    engine::SceneManager::LoadSceneNow(kRaceSceneIndex);
    Frames(1);
    ASSERT_TRUE(Root() && Root()->tutorialManager);
    EXPECT_TRUE(Root()->InTutorial());
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 8) << "the tutorial races have their own car";

    // The first race: steering, then braking, then the goal.
    Prompt("Welcome");
    Tap(std::string(kPrompts) + "Welcome/Card/GotIt");
    Resumed("Welcome");
    Prompt("Steer");
    HoldAndLetGo("RaceCanvas/GameplayUI/Right");
    Resumed("Steer");
    Prompt("Brake");
    HoldAndLetGo("RaceCanvas/GameplayUI/Brake");
    Resumed("Brake");
    Prompt("ConfigUI", /*stopsAtOnce=*/true);
    Tap(std::string(kPrompts) + "ConfigUI/Card/GotIt");
    Resumed("ConfigUI", /*atOnce=*/true);
    EXPECT_EQ(UserData::TutorialComplete(), 0) << "the stage counts once the race is done";
    const int64_t first = RootId();
    ASSERT_TRUE(FinishAndGoOn()) << "the first tutorial race never ended";
    EXPECT_EQ(UserData::TutorialComplete(), 1);

    // The second race, on the race scene again.
    ASSERT_TRUE(RunUntil([&] { return RootId() != first && RootId() != 0; }, 3));
    Frames(1);
    EXPECT_EQ(ActiveScene(), kRaceSceneIndex);
    EXPECT_EQ(Root()->startTutorialIndex(), 1);
    EXPECT_TRUE(Root()->InTutorial());
    Prompt("NearMiss");
    Tap(std::string(kPrompts) + "NearMiss/Card/GotIt");
    Resumed("NearMiss");
    ASSERT_TRUE(FinishAndGoOn()) << "the second tutorial race never ended";
    EXPECT_EQ(UserData::TutorialComplete(), 2);
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 0) << "the player's own car is back";
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == kMenuScene; }, 3));
}

}  // namespace
}  // namespace flowtest
