// Acceptance scripts: commands run against the engine, errors name their line.
#include <gtest/gtest.h>

#include "app/core/ScriptRunner.h"
#include "engine/ui/UI.h"
#include "tests/support/EngineTest.h"

namespace {

class ScriptRunnerTest : public testsupport::EngineTest {};

TEST_F(ScriptRunnerTest, CommandsDriveTheEngineAndDumpTheState) {
    engine::SceneManager::RegisterScene(80, "ScriptScene", [](engine::Scene&) {
        auto* canvas = engine::Canvas::Create("Canvas");
        auto* button = engine::RectTransform::Create("Go", canvas->transform());
        button->SetSizeDelta({300, 120});
        button->gameObject()->AddComponent<engine::Image>();
        button->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(
            [] { engine::Prefs::SetInt("pressed", engine::Prefs::GetInt("pressed") + 1); });
    });
    auto r = app::RunScript(
        {"# a comment", "load ScriptScene", "tap Canvas/Go", "wait 0.5 seconds", "wait 10 frames", "dump"});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.report["dumps"].size(), 1u);
    auto& dump = r.report["dumps"][0];
    EXPECT_EQ(dump["scene"]["name"], "ScriptScene");
    EXPECT_EQ(dump["keys"]["pressed"], 1);
    EXPECT_GE(dump["gameTime"].get<double>(), 0.5);
}

TEST_F(ScriptRunnerTest, AnErrorNamesItsLineAndStops) {
    struct Case {
        std::vector<std::string> lines;
        const char* error;
    } cases[] = {
        {{"wait 1 frames", "jump"}, "line 2: cannot read 'jump'"},
        {{"load 999"}, "line 1: no scene '999'"},
        {{"", "tap Nowhere/Button"}, "line 2: no active object at 'Nowhere/Button'"},
        {{"hold warp"}, "line 1: no control 'warp'"},
        {{"wait x frames"}, "line 1: 'x' is not a number"},
        {{"wait 3 weeks"}, "line 1: wait takes frames, seconds or realseconds"},
    };
    for (auto& c : cases) {
        auto r = app::RunScript(c.lines);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
    engine::Time::SetTimeScale(0);
    auto frozen = app::RunScript({"wait 1 seconds"});
    EXPECT_FALSE(frozen.ok);
    EXPECT_NE(frozen.error.find("time scale"), std::string::npos) << frozen.error;
}

}  // namespace
