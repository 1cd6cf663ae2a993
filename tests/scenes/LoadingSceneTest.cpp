// The loading screen as a player sees it: a title, what comes next, a hint and the bar, laid out
// cleanly at both screen sizes.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameData.h"
#include "scenes/LoadingScene.h"
#include "tests/support/EngineTest.h"

namespace {

// Loads the loading screen twice, once without an objective and once with one, and compares its
// texts with what GameData holds. The engine is rebuilt for each pass, so the objective is set and
// the scene registered after Restart() and before the load. The finished screen is then put
// through the layout check at both sizes.
class LoadingSceneTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // Undone while the engine still exists, since the base class destroys it next.
        engine::Screen::SetResolution(1920, 1080);
        EngineTest::TearDown();
    }
    static std::string TextOf(const std::string& path) {
        engine::GameObject* canvas = engine::GameObject::Find("Loading Canvas");
        engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
};

TEST_F(LoadingSceneTest, ShowsTitleNextRaceAndAHintBesideTheBar) {
    for (const char* goal : {"", "MAKE 6 NEAR MISSES IN 90 SECONDS"}) {
        SCOPED_TRACE(goal);
        Restart();
        GameData::SetObjectiveText(goal);
        scenes::RegisterLoadingScene();
        engine::SceneManager::LoadSceneNow(scenes::kLoadingSceneIndex);
        Seconds(2);
        EXPECT_EQ(TextOf("Title"), "LANEWEAVER");
        // An empty goal takes the fallback line.
        EXPECT_EQ(TextOf("Next Race"), *goal ? std::string("NEXT: ") + goal : "GET READY TO RACE");
        EXPECT_FALSE(TextOf("Hint").empty());
        EXPECT_NE(TextOf("Loading Text").find('%'), std::string::npos);
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
            engine::Screen::SetResolution(w, h);
            Frames(1);
            const auto issues = engine::CheckLayout();
            EXPECT_TRUE(issues.empty()) << w << "x" << h << ":\n" << engine::DescribeLayoutIssues(issues);
        }
        engine::Screen::SetResolution(1920, 1080);
    }
}

}  // namespace
