// The preference store: typed keys read and written in memory; Save() commits every change since
// the last save to an SQLite database in one transaction. A missing or unreadable database is
// reported once with its path, moved aside and replaced by a fresh one.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class PrefKind { None, Int, Float, String };

class Prefs {
public:
    // Opens (or creates) the store at `path`; an empty path keeps it in memory only.
    // Returns false when the file had to be moved aside.
    static bool Open(const std::string& path);
    // Saves and closes.
    static void Close();
    // Closes without saving: what was not saved is lost, as when the process is killed.
    static void Discard();
    static const std::string& path();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static PrefKind KindOf(const std::string& key);
    // Commits the changes since the last save; false (logged) when the disk refused them, in which
    // case they stay pending for the next save.
    static bool Save();
    static int pendingChanges();
    static std::vector<std::string> Keys();
    // Forgets everything in memory without touching the disk (tests: "a restart").
    static void ResetForTests();
};

}  // namespace engine
