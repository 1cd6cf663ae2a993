// The level map's arithmetic and its fail-safes: recommended speeds from the record count, the
// rating band, and a path without a fill picture that must not leave the map blocked.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UI.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/TrailPathUI.h"
#include "tests/support/EngineTest.h"

namespace {

// Checks the map's speed and rating sums on plain values, and a path that lacks its fill picture.
// The speed test sizes a level list and reads back what AssignRecommendedSpeeds wrote, and the
// rating test calls the static Rate directly. The path test listens to a static event, so it
// removes its listener before its local counter goes away.
class LevelMapTest : public testsupport::EngineTest {};

TEST_F(LevelMapTest, RecommendedSpeedsGrowFromTheFirstLevelAndOneRecordDoesNotDivideByZero) {
    const struct {
        int records;
        int first, second, last;
    } cases[] = {{45, 130, 136, 394}, {2, 130, 400, 400}, {1, 130, 130, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        auto* map = engine::GameObject::Create("Map")->AddComponent<LevelSelection>();
        map->levels.resize(c.records);
        map->AssignRecommendedSpeeds();
        EXPECT_EQ(map->levels.front().recomanedSpeed, c.first);
        // A single record has no second entry to index.
        if (c.records > 1) {
            EXPECT_EQ(map->levels[1].recomanedSpeed, c.second);
        }
        EXPECT_EQ(map->levels.back().recomanedSpeed, c.last);
    }
}

TEST_F(LevelMapTest, ALevelIsHardOnlyWhenTheCarIsMoreThanFiveKmhShort) {
    const struct {
        float car;
        int wanted;
        Difficulty expect;
    } cases[] = {{140, 130, Difficulty::Easy},   {140, 136, Difficulty::Medium},
                 {140, 142, Difficulty::Medium}, {140, 148, Difficulty::Hard},
                 {135, 130, Difficulty::Medium}, {125, 130, Difficulty::Medium},
                 {124.9f, 130, Difficulty::Hard}};
    // Both edges belong to Medium: a car 5 faster (135 for 130) or 5 slower (125 for 130) is still
    // in the band, while 124.9 falls out of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        bool rated = false;
        EXPECT_EQ(LevelSelection::Rate(c.car, c.wanted, rated), c.expect);
        EXPECT_TRUE(rated);
    }
    // Starts true, so the check shows that Rate itself clears the flag.
    bool rated = true;
    LevelSelection::Rate(NAN, 130, rated);
    EXPECT_FALSE(rated) << "no speed, no rating";
}

TEST_F(LevelMapTest, APathWithoutAFillPictureCompletesAtOnce) {
    auto* canvas = engine::Canvas::Create("Canvas");
    auto* rt = engine::RectTransform::Create("Path", canvas->transform());
    rt->gameObject()->AddComponent<engine::Image>();
    auto* path = rt->gameObject()->AddComponent<TrailPathUI>();
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("Fill Image is not assigned!"));
    int done = 0;
    engine::EventToken t = TrailPathUI::OnFillComplete.Add([&] { ++done; });
    // No frame runs between this call and the checks, so completion must come from inside
    // StartFill.
    path->StartFill();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(path->IsPlayedOneTime());
    TrailPathUI::OnFillComplete.Remove(t);
}

}  // namespace
