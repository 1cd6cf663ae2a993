/*
 * Logs progression, design and resource events and compares the two records kept of them: a list
 * in memory for the current run, and a file with one JSON object per line that grows across runs.
 * FileLines reads the whole file back after logging, so events must reach the disk without waiting
 * for shutdown.
 */
#include "engine/sdk/GameAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameAnalytics;
using Kind = engine::GameAnalyticsEvent::Kind;

class GameAnalyticsTest : public testsupport::EngineTest {
protected:
    // Parsing throws on a malformed line, so each test that calls this also checks that the file
    // is valid JSON throughout.
    std::vector<nlohmann::json> FileLines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(GameAnalytics::filePath());
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(GameAnalyticsTest, RecordsEachKindInMemoryAndAsOneJsonLine) {
    GameAnalytics::LogProgression(engine::ProgressionStatus::Complete, "Highway", "Level3");
    GameAnalytics::LogDesign("game_start");
    GameAnalytics::LogDesign("open_pannel", 2.5);
    GameAnalytics::LogResource(engine::ResourceFlow::Sink, "cash", 25000, "Falcon", "carindex2");

    const auto& ev = GameAnalytics::events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, Kind::Progression);
    EXPECT_EQ(ev[0].levels, (std::vector<std::string>{"Highway", "Level3"}));
    EXPECT_EQ(ev[1].name, "game_start");
    // An event logged without a value has none, rather than 0. In the file the key is left out
    // altogether, so readers can tell the two apart.
    EXPECT_FALSE(ev[1].value.has_value());
    EXPECT_EQ(ev[2].value, 2.5);
    EXPECT_EQ(ev[3].flow, engine::ResourceFlow::Sink);
    EXPECT_EQ(ev[3].itemId, "carindex2");

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["type"], "progression");
    EXPECT_EQ(lines[0]["status"], "Complete");
    EXPECT_EQ(lines[0]["levels"], nlohmann::json({"Highway", "Level3"}));
    EXPECT_FALSE(lines[1].contains("value"));
    EXPECT_EQ(lines[2]["value"], 2.5);
    EXPECT_EQ(lines[3]["flow"], "Sink");
    EXPECT_EQ(lines[3]["currency"], "cash");
    EXPECT_EQ(lines[3]["amount"], 25000);
    EXPECT_EQ(lines[3]["itemType"], "Falcon");
}

TEST_F(GameAnalyticsTest, FileKeepsEarlierRunsAndMemoryStartsFresh) {
    GameAnalytics::LogDesign("first_run");
    // Restart empties the list in memory, while the file is appended to, so the earlier run stays
    // as the first line.
    Restart();
    EXPECT_TRUE(GameAnalytics::events().empty());
    GameAnalytics::LogDesign("second_run");
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first_run");
    EXPECT_EQ(lines[1]["name"], "second_run");
}

TEST_F(GameAnalyticsTest, NamesThatAreNotUtf8StillMakeValidLines) {
    // The byte 0xff never occurs in UTF-8, and the JSON library throws on such text by default
    // when writing. The event must still give one parsable line; only its type is checked, which
    // leaves open how the bad byte is replaced.
    GameAnalytics::LogDesign(std::string("open_pannel\xff"));
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "design");
}

}  // namespace
