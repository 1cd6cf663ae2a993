// A headless run skips the work that only feeds the picture (wheel spin, lamp glow): the bot's
// seeded race must come out exactly as it does when everything is drawn.
#include <gtest/gtest.h>

#include "app/core/App.h"
#include "app/core/AutoPlay.h"
#include "game/menus/WallClock.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

// The report without its wall-clock figures, which differ from run to run.
nlohmann::json WithoutWallTimes(nlohmann::json report) {
    for (auto it = report.begin(); it != report.end();)
        it = it.key().rfind("wallSeconds", 0) == 0 ? report.erase(it) : std::next(it);
    return report;
}

nlohmann::json SeededRace(bool nothingDraws) {
    testsupport::TempDir data;
    engine::EngineOptions eo;
    eo.dataDir = data.path().string();
    eo.seed = 5;
    eo.nothingDraws = nothingDraws;
    engine::Engine engine(eo);
    EXPECT_EQ(engine::Application::nothingDraws(), nothingDraws);
    WallClock::UseSimulatedClock(638'396'640'000'000'000);
    scenes::RegisterAll();
    EXPECT_TRUE(scenes::LoadFirstScene(""));
    app::Options o;
    o.races = 1;
    o.seed = 5;
    nlohmann::json report = app::AutoPlay(o);
    engine.Shutdown();
    WallClock::UseSystemClock();
    return WithoutWallTimes(report);
}

TEST(NothingDrawsTest, TheSeededRaceIsTheSameWhetherOrNotAnythingDraws) {
    const nlohmann::json drawn = SeededRace(false);
    const nlohmann::json undrawn = SeededRace(true);
    ASSERT_EQ(drawn["racesRun"], 1);
    EXPECT_GT(drawn["results"][0]["distanceKm"].get<double>(), 0.3);
    EXPECT_EQ(drawn.dump(1), undrawn.dump(1));
    // The switch belongs to the engine it was given to.
    engine::Engine next;
    EXPECT_FALSE(engine::Application::nothingDraws());
}

TEST(NothingDrawsTest, OnlyAHeadlessRunWithoutAScriptSkipsThePicture) {
    struct Case {
        bool headless;
        const char* script;
        bool nothingDraws;
    } cases[] = {{true, "", true}, {true, "check.txt", false}, {false, "", false}};
    for (const Case& c : cases) {
        app::Options o;
        o.dataDir = "/tmp/unused";
        o.script = c.script;
        EXPECT_EQ(app::MakeEngineOptions(o, c.headless).nothingDraws, c.nothingDraws)
            << c.headless << " " << c.script;
    }
}

}  // namespace
