// The executable against hostile command lines and scripts: each case gets its exit code and one
// clear line, never an abort, a hang or a success that did nothing.
#if defined(LANEWEAVER_EXE)

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the pipe cannot be opened or no exit marker is found, which matches
// none of the expected codes.
struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the game in `dir` with the arguments (shell words) and collects what it prints.
GameRun RunGame(const fs::path& dir, const std::string& args) {
    // The shell changes folder first, so relative names in the arguments refer to the test folder.
    // Arguments are pasted in unquoted, so a name with spaces needs its own quotes. The final echo
    // carries the game's exit code through the pipe, because pclose would report the status of the
    // echo. A game ended by SIGKILL shows up as 128 + 9 = 137.
    const std::string command =
        "cd '" + dir.string() + "' && '" LANEWEAVER_EXE "' " + args + " 2>&1; echo \"exit=$?\"";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    pclose(pipe);
    // Searches from the end, because the game may print the same text itself and the marker comes
    // last. From "exit=2" the number 2 is read, then the marker is cut off the output.
    auto at = run.output.rfind("exit=");
    if (at != std::string::npos) {
        run.exitCode = std::stoi(run.output.substr(at + 5));
        run.output.resize(at);
    }
    return run;
}

// Binary mode keeps the bytes as given, including those that are not valid text. An existing file
// is replaced.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A copy of the game's assets with another car list.
void AssetsWithCars(const fs::path& dir, const std::string& carList) {
    // The copy must come first, or it would meet the new car list already in place.
    fs::copy(LANEWEAVER_ASSETS_DIR, dir, fs::copy_options::recursive);
    Write(dir / "KX_PlayerCars.json", carList);
}

// The cases share one temporary folder and, but for one, the same data folder. Their order matters
// at the end: the checks after the loop read what the killed run left behind.
TEST(HostileInputTest, EachCaseGetsItsExitCodeAndOneClearLine) {
    testsupport::TempDir tmp;
    const fs::path& d = tmp.path();
    fs::create_directory(d / "folder");
    Write(d / "file", "not a folder");
    Write(d / "bad-command.txt", "wait 1 frames\n\xff\xfe jump\n");
    Write(d / "name-\xff.txt", "dump\n");
    Write(d / "bad-key.txt", "setstr key \"\xff\xfe\"\ndump\n");
    Write(d / "dump.txt", "dump\n");
    // The kill sits between two saves, so the data folder shows which of them took effect.
    Write(d / "kill.txt", "set before 1\nkill\nset after 1\n");
    for (const char* wait : {"inf seconds", "inf realseconds", "infinity frames", "nan seconds",
                             "2147483647 frames", "1e12 seconds", "3e9 frames", "1e300 realseconds"})
        Write(d / ("wait " + std::string(wait) + ".txt"),
              "# a wait the runner cannot do\nwait " + std::string(wait) + "\n");
    // Two ways to have no usable car: an empty list, and a well-formed entry whose template does
    // not exist. Both have to end in the same message.
    AssetsWithCars(d / "no-cars", R"({"cars": []})");
    AssetsWithCars(d / "unknown-cars",
                   R"({"cars": [{"vehicleName": "Ghost", "playerCar": "NoSuchCar", "maxSpeed": 180,
                       "maxHandling": 3, "maxBraking": 3, "unlocked": true, "price": 0}]})");

    // The data folder is relative, so it lands inside the temporary folder.
    const std::string run = "--headless --scene 2 --data-dir data ";
    struct Case {
        std::string args;
        int exitCode;
        std::string says;
        std::string report;  // a report file that must be whole JSON afterwards
    } cases[] = {
        {run + "--script folder", 2,
         "laneweaver: cannot read the script folder: it is a folder, not a script", ""},
        {run + "--script missing.txt", 2, "cannot read the script missing.txt: it does not exist", ""},
        {run + "--script bad-command.txt --report r1.json", 2, "bad-command.txt line 2: cannot read '",
         "r1.json"},
        {run + "--script 'name-\xff.txt' --report r2.json", 0, "ran to its end", "r2.json"},
        {run + "--script bad-key.txt --report r3.json", 0, "ran to its end", "r3.json"},
        {run + "--script 'wait inf seconds.txt'", 2, "line 2: 'inf' is not a number", ""},
        {run + "--script 'wait inf realseconds.txt'", 2, "line 2: 'inf' is not a number", ""},
        {run + "--script 'wait infinity frames.txt'", 2, "line 2: 'infinity' is not a number", ""},
        {run + "--script 'wait nan seconds.txt'", 2, "line 2: 'nan' is not a number", ""},
        {run + "--script 'wait 2147483647 frames.txt'", 2, "line 2: cannot wait 2147483647 frames", ""},
        {run + "--script 'wait 1e12 seconds.txt'", 2, "line 2: cannot wait 1e12 seconds", ""},
        {run + "--script 'wait 3e9 frames.txt'", 2, "line 2: cannot wait 3e9 frames", ""},
        {run + "--script 'wait 1e300 realseconds.txt'", 2, "line 2: cannot wait 1e300 realseconds", ""},
        {run + "--script dump.txt --report /dev/full", 2, "the report could not be written to /dev/full", ""},
        {run + "--script dump.txt --report no/such/folder/r.json", 2,
         "the report cannot be written to no/such/folder/r.json", ""},
        {run + "--autoplay --report folder", 2, "the report folder is a folder", ""},
        {"--headless --data-dir file --frames 1", 2, "the data folder file is a file, not a folder", ""},
        {run + "--autoplay --assets-dir no-cars", 2, "the car list has no car that can be raced", ""},
        {run + "--autoplay --assets-dir unknown-cars", 2, "the car list has no car that can be raced", ""},
        {run + "--script kill.txt --report r4.json", 137, "killed by the script at line 2", ""},
    };
    for (const Case& c : cases) {
        // Names the arguments in any failure below, since all cases go through the same checks.
        SCOPED_TRACE(c.args);
        GameRun r = RunGame(d, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // The player's lines: the message once, no abort on the way.
        EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
        // This also holds for a run that fails: the bad command exits with 2 and still has to
        // leave a complete report.
        if (!c.report.empty()) {
            std::ifstream in(d / c.report);
            EXPECT_TRUE(nlohmann::json::accept(in)) << c.report << " is not whole JSON";
        }
    }
    // Bytes that are not UTF-8 are written as U+FFFD; the killed run saved what it saved before.
    std::ifstream key(d / "r3.json");
    // Each bad byte is replaced separately, so the two bytes ff fe become two U+FFFD characters of
    // three bytes each.
    EXPECT_EQ(nlohmann::json::parse(key)["dumps"][0]["keys"]["key"], "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_FALSE(fs::exists(d / "r4.json")) << "a killed run writes no report";
    // A fresh process on the same data folder prints the saved keys, so the value must have
    // reached the disk before the kill.
    GameRun after = RunGame(d, run + "--script dump.txt");
    EXPECT_NE(after.output.find("\"before\": 1"), std::string::npos) << after.output;
    EXPECT_EQ(after.output.find("\"after\""), std::string::npos) << after.output;
}

}  // namespace

#endif
