/*
 * Finds the data folder for event logs and appends single lines to files in it, reporting failure
 * by return value and at most one warning for each caller's flag.
 */
#include "engine/sdk/JsonLines.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace engine {

std::string DataFilePath(const std::string& fileName) {
    std::filesystem::path dir = Application::persistentDataPath();
    if (dir.empty() && !Prefs::path().empty()) dir = std::filesystem::path(Prefs::path()).parent_path();
    if (dir.empty()) return {};
    return (dir / fileName).string();
}

bool AppendJsonLine(const std::string& path, const std::string& line, const char* what, bool& warned) {
    if (path.empty()) return false;
    // Opened anew for each line and closed on return, so no handle stays open between events.
    std::ofstream out(path, std::ios::app);
    if (out) {
        out << line << '\n';
        return true;
    }
    if (!warned) {
        warned = true;
        Log::Warning("{0}: cannot write {1}; events stay in memory", what, path);
    }
    return false;
}

}  // namespace engine
