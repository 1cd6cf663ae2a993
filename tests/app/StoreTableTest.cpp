// What the player keeps when the store is not as the game left it: held locked by another
// program, damaged twice within a second, held by a second game, holding integers too wide for
// the game, or refusing every write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include "app/core/App.h"
#include "app/core/InstanceLock.h"
#include "engine/core/Core.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// ASSERT_EQ leaves just this function, so a failing statement marks the test failed while the
// caller runs on. The failure prints SQLite's message and then the statement.
void Sql(sqlite3* db, const std::string& sql) {
    char* msg = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << sql;
}

// A store as the game writes it, with integer values and any further SQL.
void MakeStore(const std::string& path, const std::map<std::string, long long>& ints,
               const std::string& more = "", const char* table = "prefs") {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Sql(db,
        std::string("CREATE TABLE ") + table +
            "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);");
    // Kind 0 goes with a value in ival and NULL in the other two. The number is pasted as decimal
    // text, so a value such as 4294967303 reaches the disk whole: SQLite integers hold 64 bits.
    for (const auto& [k, v] : ints)
        Sql(db, std::string("INSERT INTO ") + table + " VALUES('" + k + "', 0, " + std::to_string(v) +
                    ", NULL, NULL);");
    // Runs after the inserts, so a trigger that aborts inserts cannot stop the rows above from
    // being seeded.
    if (!more.empty()) Sql(db, more);
    sqlite3_close(db);
}

// An integer as it is on the disk, read past the game.
long long OnDisk(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    // Comes back when the file cannot be opened, the query fails or the key has no row, so a
    // missing value cannot pass for a stored 0.
    long long v = LLONG_MIN;
    // Read-only, so the check neither creates a missing store nor changes the one it looks at.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        std::string sql = "SELECT ival FROM prefs WHERE key='" + key + "';";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        // Finalized before the close, because sqlite3_close refuses a connection with live
        // statements. On a null statement this does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return v;
}

// The whole file as a string, for comparing stores byte for byte. A file that cannot be opened
// gives an empty string.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are written out before the caller goes on.
void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The files set aside under `what` ("corrupt", "refused"), without their journals.
std::vector<fs::path> Aside(const fs::path& dir, const std::string& what) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        // The live prefs.sqlite does not match, since the name must go on with a dot, the word and
        // a dash. The iteration order is unspecified, so callers must sort the result or rely on
        // its size.
        if (n.find(".sqlite." + what + "-") != std::string::npos && n.find("-journal") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Another program holding the store locked (a write transaction) until released.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until the first read or
        // write.
        Sql(db_, "BEGIN EXCLUSIVE;");
    }
    ~ForeignLock() { Release(); }
    // Can be called early and again from the destructor: the null handle turns the second call
    // into a no-op. The transaction wrote nothing, so the COMMIT leaves the file's bytes as they
    // were.
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Tests that restart the game reset the old engine first. Assigning straight over it would build
// the new engine while the old one still had the store.
std::unique_ptr<engine::Engine> Start(const testsupport::TempDir& dir) {
    engine::EngineOptions o;
    o.dataDir = dir.path().string();
    return std::make_unique<engine::Engine>(o);
}

struct Case {
    const char* name;
    std::function<void(const testsupport::TempDir&)> run;
};

TEST(StoreTableTest, WhatThePlayerKeeps) {
    const Case cases[] = {
        {"locked by another program for 4 s: waited for, everything kept",
         [](const testsupport::TempDir& dir) {
             const std::string path = dir.file("prefs.sqlite");
             MakeStore(path, {{"Currency", 1234}, {"Complete", 6}});
             // The promise holds Start back until the lock is really taken; otherwise the game
             // could open the store first and the case would test nothing.
             std::promise<void> locked;
             std::thread other([&] {
                 ForeignLock lock(path);
                 locked.set_value();
                 std::this_thread::sleep_for(std::chrono::seconds(4));
             });
             locked.get_future().wait();
             LogCapture cap;
             auto game = Start(dir);
             // Joined before the first check, as destroying a std::thread that is still joinable
             // ends the process.
             other.join();
             EXPECT_EQ(Prefs::GetInt("Currency"), 1234);
             EXPECT_EQ(Prefs::GetInt("Complete"), 6);
             EXPECT_TRUE(Prefs::persistent());
             EXPECT_EQ(cap.Count(LogLevel::Warning), 1) << "it says it waits";
             EXPECT_EQ(cap.Count(LogLevel::Error), 0);
             EXPECT_TRUE(Aside(dir.path(), "corrupt").empty()) << "a locked store is not damaged";
             // Having waited, the store must also take writes: Gold has to survive a restart.
             Prefs::SetInt("Gold", 7);
             game->Step(1.0f / 60);
             game.reset();
             game = Start(dir);
             EXPECT_EQ(Prefs::GetInt("Gold"), 7);
         }},
        {"locked for good: the file is left alone, the session runs in memory",
         [](const testsupport::TempDir& dir) {
             const std::string path = dir.file("prefs.sqlite");
             MakeStore(path, {{"Currency", 1234}});
             const std::string before = Bytes(path);
             ForeignLock lock(path);
             // A short wait keeps the case quick. It is set before the engine exists and so is not
             // tied to one, which is why 10 is put back right after Start, before the second start
             // and the later cases.
             Prefs::SetLockWait(0.3);
             LogCapture cap;
             auto game = Start(dir);
             Prefs::SetLockWait(10);
             EXPECT_FALSE(Prefs::persistent());
             EXPECT_EQ(cap.Count(LogLevel::Error), 1);
             EXPECT_TRUE(cap.Contains(LogLevel::Error, "nothing will be saved"));
             // A frame step, an explicit save and the shutdown all happen while the lock is held,
             // so each gets its chance to touch the file before the bytes are compared.
             Prefs::SetInt("Currency", 5);
             game->Step(1.0f / 60);
             Prefs::Save();
             game.reset();
             lock.Release();
             EXPECT_EQ(Bytes(path), before);
             EXPECT_TRUE(Aside(dir.path(), "corrupt").empty());
             game = Start(dir);
             EXPECT_EQ(Prefs::GetInt("Currency"), 1234) << "all there once the lock is gone";
         }},
        {"damaged twice within a second: both kept aside byte for byte, never over another",
         [](const testsupport::TempDir& dir) {
             const std::string path = dir.file("prefs.sqlite");
             // Copies already aside under this second's name and the next ones.
             std::vector<fs::path> earlier;
             // Names for now, one and two seconds ahead, so a clock tick between this loop and
             // Start still lands on a taken name. The stamp has to match the game's own format, in
             // UTC, or nothing would collide.
             for (int s = 0; s < 3; ++s) {
                 std::time_t t = std::time(nullptr) + s;
                 std::tm tm{};
                 gmtime_r(&t, &tm);
                 char stamp[32];
                 std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &tm);
                 earlier.push_back(path + ".corrupt-" + stamp);
                 Write(earlier.back(), "earlier copy " + std::to_string(s));
             }
             const std::string first = "not a store, first", second = "not a store either, second";
             Write(path, first);
             LogCapture cap;
             auto game = Start(dir);
             EXPECT_TRUE(Prefs::persistent()) << "a fresh store replaces it";
             game.reset();
             // The first engine is gone by now, so this damages the fresh store that it left
             // behind.
             Write(path, second);
             game = Start(dir);
             // One error for each damaged store; the capture spans both starts.
             EXPECT_EQ(cap.Count(LogLevel::Error), 2);
             std::vector<std::string> kept;
             for (const auto& p : Aside(dir.path(), "corrupt"))
                 kept.push_back(Bytes(p));
             // Sorting removes the directory order. "not a store either" comes before "not a
             // store," because a space sorts below a comma, hence second before first in the
             // expected list.
             std::sort(kept.begin(), kept.end());
             EXPECT_EQ(kept, (std::vector<std::string>{"earlier copy 0", "earlier copy 1", "earlier copy 2",
                                                       second, first}));
             Prefs::SetInt("Currency", 3);
             EXPECT_TRUE(Prefs::Save());
         }},
        {"a second game on the data dir: refused with exit code 2, the first one's store untouched",
         [](const testsupport::TempDir& dir) {
             const std::string path = dir.file("prefs.sqlite");
             MakeStore(path, {{"Currency", 2435}});
             const std::string before = Bytes(path);
             // The first game is just its lock, held by this process, so Acquire must turn away a
             // second holder within one process too.
             app::InstanceLock first;
             std::string error;
             ASSERT_TRUE(first.Acquire(dir.path().string(), error));
             std::string dirArg = dir.path().string();
             std::vector<std::string> args = {"laneweaver", "--headless", "--frames",
                                              "30",         "--data-dir", dirArg};
             // The pointers lead into the strings of args, which must therefore stay unchanged
             // until Main returns.
             std::vector<char*> argv;
             for (auto& a : args)
                 argv.push_back(a.data());
             EXPECT_EQ(app::Main(static_cast<int>(argv.size()), argv.data()), 2);
             EXPECT_EQ(Bytes(path), before);
             first.Release();
             app::InstanceLock next;
             EXPECT_TRUE(next.Acquire(dir.path().string(), error)) << "free once the first one quits";
         }},
        {"integers wider than 32 bits: read saturated, one warning each, the disk value kept",
         [](const testsupport::TempDir& dir) {
             const std::string path = dir.file("prefs.sqlite");
             // Three values out of range and one within. 2147483648 is INT_MAX + 1; 4294967303 is
             // 2^32 + 7, which plain truncation would turn into a believable 7; -5000000000 lies
             // below INT_MIN.
             MakeStore(path, {{"Currency", 2147483648LL},
                              {"Gold", 4294967303LL},
                              {"Complete", -5000000000LL},
                              {"currentXP", 130}});
             LogCapture cap;
             auto game = Start(dir);
             EXPECT_EQ(Prefs::GetInt("Currency"), INT_MAX);
             EXPECT_EQ(Prefs::GetInt("Gold"), INT_MAX);
             EXPECT_EQ(Prefs::GetInt("Complete"), INT_MIN);
             EXPECT_EQ(Prefs::GetInt("currentXP"), 130);
             // Repeated reads must add no warnings: the count stays at 3, one for each wide key
             // and none for currentXP.
             for (int i = 0; i < 5; ++i)
                 Prefs::GetInt("Currency");
             EXPECT_EQ(cap.Count(LogLevel::Warning), 3);
             EXPECT_TRUE(cap.Contains(LogLevel::Warning, "\"Gold\""));
             game->Step(1.0f / 60);
             game.reset();
             // Checked after the shutdown, when pending saves are done. Writing back the saturated
             // value would leave 2147483647 here.
             EXPECT_EQ(OnDisk(path, "Currency"), 2147483648LL) << "reading rewrites nothing";
         }},
        {"writes refused by a view in the table's place: moved aside, every value carried over",
         [](const testsupport::TempDir& dir) {
             const std::string path = dir.file("prefs.sqlite");
             // The rows live in a table called data, and prefs is a view over it. Reads work as
             // usual, but SQLite refuses inserts into a view that has no INSTEAD OF trigger.
             MakeStore(path, {{"Currency", 1234}, {"Complete", 6}},
                       "CREATE VIEW prefs AS SELECT * FROM data;", "data");
             const std::string before = Bytes(path);
             LogCapture cap;
             auto game = Start(dir);
             EXPECT_EQ(Prefs::GetInt("Currency"), 1234);
             EXPECT_EQ(Prefs::GetInt("Complete"), 6);
             EXPECT_EQ(cap.Count(LogLevel::Error), 1);
             auto aside = Aside(dir.path(), "refused");
             // An assertion rather than an expectation, because aside[0] is read next.
             ASSERT_EQ(aside.size(), 1u);
             EXPECT_EQ(Bytes(aside[0]), before);
             Prefs::SetInt("Gold", 9);
             game->Step(1.0f / 60);
             game.reset();
             game = Start(dir);
             EXPECT_EQ(Prefs::GetInt("Currency"), 1234);
             EXPECT_EQ(Prefs::GetInt("Gold"), 9) << "saves work again";
         }},
        {"writes refused by a trigger: moved aside, every value carried over",
         [](const testsupport::TempDir& dir) {
             const std::string path = dir.file("prefs.sqlite");
             // Currency is already in the table when the trigger is made; from then on each insert
             // aborts while reads still work.
             MakeStore(
                 path, {{"Currency", 1234}},
                 "CREATE TRIGGER no_writes BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
             LogCapture cap;
             auto game = Start(dir);
             EXPECT_EQ(Prefs::GetInt("Currency"), 1234);
             EXPECT_EQ(cap.Count(LogLevel::Error), 1);
             EXPECT_EQ(Aside(dir.path(), "refused").size(), 1u);
             Prefs::SetInt("Gold", 9);
             EXPECT_TRUE(Prefs::Save());
             game.reset();
             // Read from the disk with the engine gone, so both the new value and the carried one
             // are known to be in the replacement store.
             EXPECT_EQ(OnDisk(path, "Gold"), 9);
             EXPECT_EQ(OnDisk(path, "Currency"), 1234);
         }},
    };
    // Each case gets its own folder. A failed ASSERT inside a case returns from its lambda, so the
    // remaining cases still run, and the trace names the one that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        c.run(dir);
    }
}

}  // namespace
