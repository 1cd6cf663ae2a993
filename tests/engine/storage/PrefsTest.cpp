// The preference store: what is saved survives, what is not is gone, a broken file is set aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class PrefsTest : public testsupport::EngineTest {};

TEST_F(PrefsTest, ReadsGiveTheCallersDefaultForMissingOrOtherTypedKeys) {
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("missing", "x"), "x");
    Prefs::SetInt("n", 3);
    EXPECT_TRUE(Prefs::HasKey("n"));
    // The key exists but holds an int. The caller's 1.5 comes back instead of 3 converted to a
    // float.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("n", 1.5f), 1.5f);
    // The quotes and semicolons would break a statement pasted together from text, so reading them
    // back unchanged shows that the value is treated as data.
    Prefs::SetString("s", "it's \"quoted\"; DROP TABLE prefs;");
    ASSERT_TRUE(Prefs::Save());
    // Reading after a restart checks what was stored on disk rather than what was still in memory.
    Restart();
    EXPECT_EQ(Prefs::GetString("s"), "it's \"quoted\"; DROP TABLE prefs;");
    EXPECT_EQ(Prefs::GetInt("n"), 3);
}

TEST_F(PrefsTest, SavedValueSurvivesAKilledProcessUnsavedOneIsGone) {
    std::string path = Prefs::path();
    // The child works on its own copy of memory, so its changes can reach the parent through the
    // file alone.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Prefs::SetInt("saved", 41);
        Prefs::Save();
        Prefs::SetInt("unsaved", 1);
        // _exit skips destructors and exit handlers, which could otherwise save the second value.
        _exit(0);  // no save at exit: the process just dies
    }
    int status = 0;
    // The child must have ended before the store is opened again, or its save might not be
    // finished.
    waitpid(pid, &status, 0);
    Restart();
    EXPECT_EQ(Prefs::GetInt("saved"), 41);
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
}

TEST_F(PrefsTest, SaveWritesOnlyWhatChangedAndQuitSaves) {
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::pendingChanges(), 1);
    Prefs::Save();
    EXPECT_EQ(Prefs::pendingChanges(), 0);
    Prefs::SetFloat("b", 2.5f);
    // No Save is called for b or c. Each relies on its own trigger, quitting for b and pausing for
    // c.
    engine->Shutdown();  // the app saves when it quits
    Restart();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("b"), 2.5f);
    Prefs::SetInt("c", 3);
    Application::SetPaused(true);  // going to the background saves too
    Restart();
    EXPECT_EQ(Prefs::GetInt("c"), 3);
}

TEST_F(PrefsTest, WhatAFrameChangedIsOnTheDiskWhenItEnds) {
    Prefs::SetInt("cash", 10);
    Prefs::SetString("name", "Ana");
    Frames(1);
    Restart();  // killed: no quit, no save
    EXPECT_EQ(Prefs::GetInt("cash"), 10);
    EXPECT_EQ(Prefs::GetString("name"), "Ana");

    Prefs::SetInt("cash", 11);
    // No frame ended after the 11 was set, so the restart brings back the 10 from the earlier
    // frame.
    Restart();
    EXPECT_EQ(Prefs::GetInt("cash"), 10) << "a kill inside a frame loses that frame only";

    // Setting an equal value is not counted as a change, which spares a write.
    Prefs::SetInt("cash", 10);  // the value it has: nothing to write
    EXPECT_EQ(Prefs::pendingChanges(), 0);
}

TEST_F(PrefsTest, ChangesARefusedSaveHeldAreKeptForTheNextOne) {
    Prefs::SetInt("cash", 100);
    ASSERT_TRUE(Prefs::Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Prefs::path().c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection locks the database, so the store's own write
    // is refused.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture cap;
    Prefs::SetInt("cash", 500);
    EXPECT_FALSE(Prefs::Save()) << "another program holds the store";
    // When the refused change is tried again, its 500 must not replace this newer 600.
    Prefs::SetInt("cash", 600);  // newer than the refused change
    Prefs::SetInt("gold", 1);
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);

    // The lock has to be released before the next Save can succeed.
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "saved to"));
    // The count is still one, so the successful retry added no error of its own.
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    Restart();
    EXPECT_EQ(Prefs::GetInt("cash"), 600);
    EXPECT_EQ(Prefs::GetInt("gold"), 1);
}

TEST_F(PrefsTest, CorruptDatabaseIsMovedAsideAndTheGameStarts) {
    Prefs::SetInt("x", 1);
    Prefs::Save();
    std::string path = Prefs::path();
    // The engine is taken down before the file is overwritten, so it cannot save over the damaged
    // bytes. The path was copied beforehand.
    engine.reset();
    {
        // The inner block closes the stream, which flushes the bytes to disk before the restart
        // reads them.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << "this is not a database at all, just some bytes that used to be one";
    }
    LogCapture cap;
    Restart();
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains(path));
    bool movedAside = false;
    // The search is for part of the name, because the rest of the moved file's name is not fixed
    // here.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        movedAside |= e.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_TRUE(movedAside);
    // A fresh store must also accept and keep new values, not merely let the game start.
    Prefs::SetInt("y", 2);
    EXPECT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("y"), 2);
}

}  // namespace
