// The level data: the shipped career and its reader's handling of bad files.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/race/TheLevel.h"
#include "scenes/race/CheckPointCourse.h"
#include "scenes/race/RaceLevels.h"
#include "tests/support/EngineTest.h"

namespace {

// Level data is checked from three sources: the shipped set, small JSON values given to
// LevelSet::FromJson, and records built by hand for the objective text. A file with the wrong
// overall shape fails as a whole and fills the error string, while a bad entry keeps its slot,
// falls back to defaults and logs an error. Each LogCapture therefore has to exist before the
// parse it watches. One test carries a record on through ApplyLevelRecord to PlanCourse, to bound
// the size of the resulting course.
class RaceLevelsTest : public testsupport::EngineTest {};

// Counts which goals are present, not what they are worth. A career level must have exactly one
// and the trial drive none.
int Objectives(const LevelRecord& r) {
    return int(r.totalnearMisses.has_value()) + int(r.distanceToCover.has_value()) +
           int(r.neededCombo.has_value());
}

TEST_F(RaceLevelsTest, ShippedCareerRisesFromGentleToHard) {
    std::optional<LevelSet> set = LoadLevelSet();
    ASSERT_TRUE(set);
    ASSERT_EQ(set->levels.size(), 45u);
    EXPECT_EQ(Objectives(set->trialDrive), 0);

    const LevelRecord& first = set->levels.front();
    ASSERT_TRUE(first.distanceToCover);
    EXPECT_LE(*first.distanceToCover, 1.0f);
    EXPECT_FALSE(first.isTwoWay);

    // The last target is kept separately for each kind of goal, because a distance can't be
    // compared with a combo. An empty value means no earlier level had that kind, so the first one
    // is just stored.
    std::optional<float> lastDistance;
    std::optional<int> lastNear, lastCombo;
    // High enough that the first level's time passes the check against it.
    float lastTime = 1e9f;
    int lastGold = 0, twoWayLastChapter = 0;
    for (size_t i = 0; i < set->levels.size(); ++i) {
        SCOPED_TRACE(i);
        const LevelRecord& r = set->levels[i];
        EXPECT_EQ(Objectives(r), 1);
        // Equal neighbours are allowed: from level to level the time may not rise and the gold may
        // not fall.
        EXPECT_LE(r.levelTime, lastTime);
        EXPECT_GE(r.bonusGold, lastGold);
        if (r.distanceToCover) {
            if (lastDistance) {
                EXPECT_GE(*r.distanceToCover, *lastDistance);
            }
            lastDistance = r.distanceToCover;
        }
        if (r.totalnearMisses) {
            if (lastNear) {
                EXPECT_GE(*r.totalnearMisses, *lastNear);
            }
            lastNear = r.totalnearMisses;
        }
        if (r.neededCombo) {
            if (lastCombo) {
                EXPECT_GE(*r.neededCombo, *lastCombo);
            }
            lastCombo = r.neededCombo;
        }
        lastTime = r.levelTime;
        lastGold = r.bonusGold;
        // Indices 36 to 44 are the last nine of the 45 levels, so a count of 9 means all of them
        // are two-way.
        if (i >= 36) twoWayLastChapter += r.isTwoWay ? 1 : 0;
    }
    EXPECT_EQ(twoWayLastChapter, 9) << "the last chapter is driven against oncoming traffic";
    // lastDistance can be read without a check because the first level was asserted to have a
    // distance goal, which the loop has stored.
    EXPECT_GT(*lastDistance, 4 * *first.distanceToCover);
}

TEST_F(RaceLevelsTest, BadFilesFailAndBadEntriesKeepTheirPlace) {
    std::string error;
    // The top of the file must be an object, and its levels must be a list; either mistake yields
    // no set at all.
    EXPECT_FALSE(LevelSet::FromJson(nlohmann::json::array(), error));
    EXPECT_FALSE(LevelSet::FromJson({{"levels", "many"}}, error));
    EXPECT_NE(error.find("levels"), std::string::npos);

    struct Case {
        const char* name;
        nlohmann::json entry;
        const char* logged;  // part of the error line, or empty
        std::string levelName;
        float levelTime;
        bool distanceObjective;
    };
    // The fallbacks are a time of 60 and a name made from the entry's place, counted from 1. A bad
    // field costs only itself, so "B" keeps its name, and a negative distance drops the goal
    // instead of becoming 0.
    const Case cases[] = {
        {"good", {{"name", "A"}, {"levelTime", 75}, {"distanceToCover", 2.0}}, "", "A", 75, true},
        {"not an object", "oops", "not an object", "CareerLevel_01", 60, false},
        {"wrong type",
         {{"name", "B"}, {"levelTime", "long"}},
         "\"levelTime\" is not a number",
         "B",
         60,
         false},
        {"negative target", {{"name", "C"}, {"distanceToCover", -3}}, "\"distanceToCover\"", "C", 60, false},
        {"no name", {{"levelTime", 70}}, "has no name", "CareerLevel_01", 70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that errors from the case before are not counted.
        engine::LogCapture log;
        auto set = LevelSet::FromJson({{"levels", {c.entry}}}, error);
        // Even an entry that is not an object leaves a set with one level, so later levels keep
        // their index.
        ASSERT_TRUE(set);
        ASSERT_EQ(set->levels.size(), 1u);
        EXPECT_EQ(set->levels[0].name, c.levelName);
        EXPECT_FLOAT_EQ(set->levels[0].levelTime, c.levelTime);
        EXPECT_EQ(set->levels[0].distanceToCover.has_value(), c.distanceObjective);
        // A case that expects no message must log no error whatsoever.
        if (*c.logged)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        else
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }

    engine::LogCapture log;
    // The same name three times: the first level keeps it, the second takes the name of its place,
    // and the trial drive, which shares the same pool of names, takes its own default.
    auto set = LevelSet::FromJson(
        {{"levels", {{{"name", "Same"}}, {{"name", "Same"}}}}, {"trialDrive", {{"name", "Same"}}}}, error);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->levels[0].name, "Same");
    EXPECT_EQ(set->levels[1].name, "CareerLevel_02") << "a repeated name would share a bonus record";
    EXPECT_EQ(set->trialDrive.name, "TryNowLevel");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is taken"));
}

// Values far beyond any level are held to the largest allowed, with an error line each, so that a
// broken file cannot ask for a million kilometres of checkpoints.
TEST_F(RaceLevelsTest, HugeLevelValuesAreHeldToTheLargestAllowed) {
    // Six numbers lie above their limits, which gives the six error lines counted below. The whole
    // numbers still fit an int, so it is the limit that is tested and not an overflow.
    const nlohmann::json entry = {{"name", "Huge"},
                                  {"levelTime", 1e12},
                                  {"distanceToCover", 999999},
                                  {"neededCombo", 5000000},
                                  {"bonusGold", 2000000000},
                                  {"bonusTime", 99999999},
                                  {"levelCheckpoints", 123456789}};
    std::string error;
    engine::LogCapture log;
    auto set = LevelSet::FromJson({{"levels", {entry}}}, error);
    ASSERT_TRUE(set);
    const LevelRecord& r = set->levels[0];
    EXPECT_FLOAT_EQ(r.levelTime, LevelRecord::kMaxLevelTime);
    ASSERT_TRUE(r.distanceToCover);
    EXPECT_FLOAT_EQ(*r.distanceToCover, LevelRecord::kMaxDistance);
    ASSERT_TRUE(r.neededCombo);
    EXPECT_EQ(*r.neededCombo, LevelRecord::kMaxCount);
    EXPECT_EQ(r.bonusGold, LevelRecord::kMaxCount);
    // The bonus time is a whole number held to the same limit as the level time, hence the cast.
    EXPECT_EQ(r.bonusTime, static_cast<int>(LevelRecord::kMaxLevelTime));
    EXPECT_EQ(r.levelCheckpoints, LevelRecord::kMaxCount);
    EXPECT_EQ(log.Count("is above the largest allowed"), 6);
    // The error line quotes the key and the value as the file had it, not the reduced one.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "\"distanceToCover\" 999999 is above the largest allowed"));

    // The course of the longest level stays a few hundred gates.
    engine::GameObject* go = engine::GameObject::Create("Level");
    TheLevel* level = go->AddComponent<TheLevel>();
    // PlanCourse works from the component, so the record is applied to it first. Distance and
    // checkpoint count are both at their limits here, and the course must still stay within 200
    // checkpoints.
    ApplyLevelRecord(r, *level);
    EXPECT_LE(scenes::PlanCourse(*level).checkpoints.size(), 200u);
}

}  // namespace

TEST_F(RaceLevelsTest, TheObjectiveInWordsNamesEveryGoalAndTheTime) {
    struct Case {
        LevelRecord record;
        const char* text;
    };
    // An empty optional leaves that goal out of the record; fields not set here keep their
    // defaults.
    auto level = [](std::optional<int> near, std::optional<float> km, std::optional<int> combo, float time) {
        LevelRecord r;
        r.totalnearMisses = near;
        r.distanceToCover = km;
        r.neededCombo = combo;
        r.levelTime = time;
        return r;
    };
    // Distances show one decimal, so 1.25 reads as 1.2. Two goals are joined by AND, and a record
    // with no goal gives an empty text even though it has a time.
    const Case cases[] = {
        {level(6, {}, {}, 90), "MAKE 6 NEAR MISSES IN 90 SECONDS"},
        {level({}, 1.25f, {}, 75), "DRIVE 1.2 KM IN 75 SECONDS"},
        {level({}, {}, 4, 60), "REACH A COMBO OF 4 IN 60 SECONDS"},
        {level(3, 2.0f, {}, 120), "MAKE 3 NEAR MISSES AND DRIVE 2.0 KM IN 120 SECONDS"},
        {level({}, {}, {}, 60), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectiveTextOf(c.record), c.text);
}
