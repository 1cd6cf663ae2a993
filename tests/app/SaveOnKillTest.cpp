// Earnings are on the disk when they are earned: a headless race is played to its results screen
// and the game is stopped from outside, killed (SIGKILL) or asked to quit (SIGTERM, SIGINT). The
// next start shows that race's cash, experience and cleared level.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineTest.h"

// Runs the built game as a separate process and judges it by its exit status and by what it leaves
// on disk. A parameterised test prepares a store, spawns a race, polls the store until the result
// appears, sends its signal, then spawns the game again over the same folder and checks the keys
// that run dumps. A second test sends SIGTERM to long headless runs and expects exit code 0. The
// children inherit this process's environment and write to a log file, whose end is quoted when a
// check fails.
extern char** environ;

namespace {

#ifdef LANEWEAVER_BIN
constexpr const char* kGame = LANEWEAVER_BIN;
#else
// Null makes both tests skip themselves before they spawn anything.
constexpr const char* kGame = nullptr;
#endif

// The integers in the store, read past the running game; nothing while it is missing or busy.
std::optional<std::map<std::string, long long>> ReadStore(const std::string& path) {
    sqlite3* db = nullptr;
    std::optional<std::map<std::string, long long>> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 100);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, ival FROM prefs WHERE kind = 0;", -1, &st, nullptr) ==
            SQLITE_OK) {
            std::map<std::string, long long> keys;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                keys[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
            // Only a scan that ran to its end counts: if a lock or an error cuts it short, the
            // caller gets nothing and polls again instead of judging half a map.
            if (rc == SQLITE_DONE) out = std::move(keys);
        }
        sqlite3_finalize(st);
    }
    // SQLite can hand back a handle even when the open failed, so it is closed on either path;
    // closing null does nothing.
    sqlite3_close(db);
    return out;
}

// Starts the game with its output in the log file and returns its pid, or -1 if it could not be
// started. The argument pointers lead into args, which therefore has to outlive the call; the list
// ends in null as argv must.
pid_t Spawn(const std::vector<std::string>& args, const std::string& log) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order they were added, so stderr joins the log only because the log is
    // already open on 1.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, kGame, &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    return s.size() > 3000 ? s.substr(s.size() - 3000) : s;
}

class SaveOnKillTest : public ::testing::TestWithParam<int> {};

TEST_P(SaveOnKillTest, TheNextStartShowsTheRaceTheGameWasStoppedAfter) {
    if (!kGame) GTEST_SKIP() << "built without the executable";
    const int signal = GetParam();
    testsupport::TempDir dir;
    const std::string data = dir.file("data");
    const std::string store = data + "/prefs.sqlite";
    std::filesystem::create_directories(data);
    // A player past the tutorial, so that the race pays its cash.
    engine::Prefs::Open(store);
    engine::Prefs::SetInt("TUTORIAL_COMPLETE_INDEX", 3);
    engine::Prefs::Close();

    const std::string log = dir.file("race.log");
    // Two races are asked for, so the process still has work ahead when the first result lands and
    // the signal can find it running.
    pid_t game = Spawn({kGame, "--headless", "--autoplay", "--races", "2", "--seed", "7", "--data-dir", data,
                        "--report", dir.file("race.json")},
                       log);
    ASSERT_GT(game, 0);
    // The first race is won and on the disk: the game is on its results screen. Stop it there.
    bool raceEnded = false, exitedEarly = false;
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!raceEnded && std::chrono::steady_clock::now() < giveUp) {
        auto keys = ReadStore(store);
        // A store without the key yet reads as 0 through operator[], so it counts as not ended.
        raceEnded = keys && (*keys)["Complete"] >= 1;
        // An exit noticed here also reaps the child, so the kill and the blocking wait below must
        // be skipped: the pid is no longer ours.
        if (!raceEnded && waitpid(game, &status, WNOHANG) == game) {
            exitedEarly = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!exitedEarly) {
        kill(game, signal);
        waitpid(game, &status, 0);
    }
    ASSERT_TRUE(raceEnded) << "the race end never reached the disk\n" << Tail(log);
    if (signal == SIGKILL) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << "an orderly quit ends the process itself\n" << Tail(log);
        EXPECT_EQ(WEXITSTATUS(status), 0) << Tail(log);
    }

    // The next start, as the game reads it.
    const std::string script = dir.file("dump.txt"), report = dir.file("next.json"),
                      nextLog = dir.file("next.log");
    std::ofstream(script) << "dump\n";
    pid_t next = Spawn(
        {kGame, "--headless", "--scene", "2", "--script", script, "--data-dir", data, "--report", report},
        nextLog);
    ASSERT_GT(next, 0);
    waitpid(next, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Tail(nextLog);
    nlohmann::json keys = nlohmann::json::parse(std::ifstream(report))["dumps"][0]["keys"];
    EXPECT_EQ(keys.value("Complete", -1), 1);
    EXPECT_EQ(keys.value("currentXP", -1), 130);
    EXPECT_GT(keys.value("currentcash", -1), 0);
    // The two fallbacks differ, -1 and -2, so two missing keys cannot pass for equal amounts.
    EXPECT_EQ(keys.value("Currency", -1), keys.value("currentcash", -2)) << "the race's cash, all of it";
}

// Both runs are given far more to do than the test waits for, one of them 80000 real seconds, so
// that an exit answers the signal.
TEST(QuitSignalTest, EveryHeadlessRunQuitsInOrderOnSigterm) {
    if (!kGame) GTEST_SKIP() << "built without the executable";
    testsupport::TempDir dir;
    std::ofstream(dir.file("wait.txt")) << "load 1\nwait 80000 realseconds\n";
    const std::vector<std::vector<std::string>> runs = {
        {"--frames", "100000000"},
        {"--script", dir.file("wait.txt"), "--report", dir.file("script.json")},
    };
    for (const auto& extra : runs) {
        SCOPED_TRACE(extra[0]);
        // Each run has its own folder, such as data--frames, so the store file awaited below can
        // only come from this run.
        const std::string data = dir.file("data" + extra[0]), log = dir.file("run" + extra[0] + ".log");
        std::vector<std::string> args = {kGame, "--headless", "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_t game = Spawn(args, log);
        ASSERT_GT(game, 0);
        const auto started = std::chrono::steady_clock::now();
        while (!std::filesystem::exists(data + "/prefs.sqlite") &&  // running, its handler set
               std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(game, SIGTERM);
        int status = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(game, &status, WNOHANG) != game) {
            if (std::chrono::steady_clock::now() > giveUp) {
                // FAIL returns from the test, so the child is ended and reaped first; otherwise it
                // would run on.
                kill(game, SIGKILL);
                waitpid(game, &status, 0);
                FAIL() << "still running a minute after SIGTERM\n" << Tail(log);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Tail(log);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("script.json"))) << "the script's report is written";
}

INSTANTIATE_TEST_SUITE_P(Signals, SaveOnKillTest, ::testing::Values(SIGKILL, SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGKILL   ? "Kill"
                                                : info.param == SIGTERM ? "Term"
                                                                        : "Interrupt");
                         });

}  // namespace
