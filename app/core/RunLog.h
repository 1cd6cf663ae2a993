// Where the game's log lines go while the executable runs. Every line goes into the log file in the
// data folder (laneweaver.log, written anew each run). The terminal (stderr) gets what a player
// needs: errors and warnings, each text once however often it repeats, and the run's notices (the
// renderer, what was done, the result); the game's info lines only with --verbose.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace app {

class RunLog {
public:
    static constexpr const char* kFileName = "laneweaver.log";

    // Takes over the engine's log until destroyed. `terminal` is where the lines for the player go.
    explicit RunLog(bool verbose, std::FILE* terminal = stderr);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Opens (empties) the log file; false, with a warning on the terminal, when it cannot be made.
    bool OpenFile(const std::string& path);
    const std::string& filePath() const { return filePath_; }

    // A line for the player ("laneweaver: ..."), on the terminal and in the file.
    template <class... Args>
    static void Notice(std::string_view fmt, const Args&... args) {
        WriteNotice(engine::Format(fmt, args...));
    }
    static void WriteNotice(const std::string& text);

private:
    void Write(const engine::LogEntry& e);
    void ToFile(const char* prefix, const std::string& text);

    bool verbose_;
    std::FILE* terminal_;
    std::FILE* file_ = nullptr;
    std::string filePath_;
    std::set<std::string> shown_;
    engine::Log::Sink previous_;
    RunLog* outer_ = nullptr;
};

}  // namespace app
