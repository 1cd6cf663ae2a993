// The preference store: typed keys read and written in memory and kept in an SQLite database.
//
// Everything changed during a frame is committed together at the end of that frame, in one
// transaction, by a writer thread, so the frame never waits for the disk: a purchase (the spend
// and the ownership) or a race end (cash, experience, progress) reaches the disk whole or not at
// all. Save() commits at once on the calling thread (quit, going to the background).
//
// Opening: a store another program holds locked is waited for (SetLockWait); one that stays
// locked is left untouched and the session runs in memory. A damaged store is moved aside
// (`<name>.corrupt-<time>`, never over an earlier copy) and a fresh one started; a store that
// refuses writes is moved aside too (`<name>.refused-<time>`) and its values carried into the
// fresh one. Each of these is told in one log line.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class PrefKind { None, Int, Float, String };

class Prefs {
public:
    // Opens (or creates) the store at `path`; an empty path keeps it in memory only.
    // Returns false when the file could not be used as it was (moved aside, or left alone and the
    // session kept in memory).
    static bool Open(const std::string& path);
    // Saves and closes.
    static void Close();
    // Closes without saving what was changed since the last end of a frame, as when the process
    // is killed; what was already handed to the writer is finished first.
    static void Discard();
    static const std::string& path();
    // True while saves reach a file (false in memory, also after a store stayed locked).
    static bool persistent();
    // How long Open waits for a store another program holds locked (default 10 s).
    static void SetLockWait(double seconds);

    // Integers are 32-bit; a stored one outside that range reads saturated, with one warning.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static PrefKind KindOf(const std::string& key);
    // Hands the changes of this frame to the writer; the engine calls it at the end of each frame.
    static void EndOfFrame();
    // Commits every change at once on this thread; false (logged once) when the disk refused them,
    // in which case they stay pending and are tried again.
    static bool Save();
    // Changes not on disk yet.
    static int pendingChanges();
    static std::vector<std::string> Keys();
    // Forgets everything in memory without touching the disk (tests: "a restart").
    static void ResetForTests();
};

}  // namespace engine
