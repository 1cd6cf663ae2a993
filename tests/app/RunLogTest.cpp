// The run's log: the player's lines on the terminal, everything in the log file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/core/RunLog.h"
#include "tests/support/EngineTest.h"

namespace {

// Sends the messages of three races through app::RunLog twice, quiet and verbose, then compares
// how often each line turns up in the two outputs. A temporary stream plays the terminal and a
// real file takes the log. Both are read back as whole texts once the RunLog's scope has ended,
// and occurrences are counted in them.
std::string ReadAll(std::FILE* f) {
    std::fflush(f);
    // The writes left the position at the end, so without going back the read would return
    // nothing.
    std::rewind(f);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f))
        text.append(buffer, n);
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(RunLogTest, TheTerminalGetsEachWarningOnceAndInfoOnlyWhenVerbose) {
    testsupport::TempDir dir;
    // Both passes log to the same path, so the file's counts in the verbose pass hold only if
    // OpenFile starts the file afresh; appended, "Race 2 started" would show up twice.
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "normal");
        std::FILE* terminal = std::tmpfile();
        const std::string path = dir.file("laneweaver.log");
        {
            app::RunLog log(verbose, terminal);
            ASSERT_TRUE(log.OpenFile(path));
            for (int race = 0; race < 3; ++race) {
                engine::Log::Info("Race {0} started", race);
                engine::Log::Warning("Clip \"Horn\" is not registered");
                engine::Log::Error("A bad level");
            }
            app::RunLog::Notice("3 races run");
        }
        engine::Log::Warning("after the run");  // the engine's own sink is back
        const std::string shown = ReadAll(terminal), file = ReadFile(path);
        EXPECT_EQ(Count(shown, "[warning] Clip \"Horn\" is not registered"), verbose ? 3 : 1);
        EXPECT_EQ(Count(shown, "[error] A bad level"), verbose ? 3 : 1);
        EXPECT_EQ(Count(shown, "Race 1 started"), verbose ? 1 : 0);
        EXPECT_EQ(Count(shown, "laneweaver: 3 races run"), 1);
        EXPECT_EQ(Count(shown, "after the run"), 0);
        // The file keeps every line.
        EXPECT_EQ(Count(file, "[info] Race 2 started"), 1);
        EXPECT_EQ(Count(file, "[warning] Clip"), 3);
        EXPECT_EQ(Count(file, "laneweaver: 3 races run"), 1);
        std::fclose(terminal);
    }
}

}  // namespace
