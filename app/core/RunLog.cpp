/*
 * Routes the engine's log entries to a file and to the terminal. The constructor installs its own
 * sink and remembers the sink and the RunLog that were there before; the destructor puts both
 * back, so nested logs must go in the reverse order of their making. Notices bypass the engine and
 * find the newest RunLog through the file-wide pointer.
 */
#include "app/core/RunLog.h"

namespace app {

namespace {
RunLog* current = nullptr;

const char* Prefix(engine::LogLevel level) {
    return level == engine::LogLevel::Error     ? "[error] "
           : level == engine::LogLevel::Warning ? "[warning] "
                                                : "[info] ";
}
}  // namespace

RunLog::RunLog(bool verbose, std::FILE* terminal) : verbose_(verbose), terminal_(terminal) {
    outer_ = current;
    current = this;
    previous_ = engine::Log::SetSink([this](const engine::LogEntry& e) { Write(e); });
}

RunLog::~RunLog() {
    engine::Log::SetSink(std::move(previous_));
    current = outer_;
    if (file_) std::fclose(file_);
}

bool RunLog::OpenFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        std::fprintf(terminal_, "[warning] The log file %s could not be made; the log goes nowhere else\n",
                     path.c_str());
        filePath_.clear();
        return false;
    }
    filePath_ = path;
    return true;
}

void RunLog::ToFile(const char* prefix, const std::string& text) {
    if (!file_) return;
    std::fprintf(file_, "%s%s\n", prefix, text.c_str());
    // Flushed line by line, so that what was logged is in the file even if the process is killed.
    std::fflush(file_);
}

void RunLog::Write(const engine::LogEntry& e) {
    ToFile(Prefix(e.level), e.message);
    // insert().second is true only for a text not shown before. With verbose_ the set is not
    // consulted, so repeats show too.
    const bool show = verbose_ || (e.level != engine::LogLevel::Info && shown_.insert(e.message).second);
    if (show) std::fprintf(terminal_, "%s%s\n", Prefix(e.level), e.message.c_str());
}

void RunLog::WriteNotice(const std::string& text) {
    std::FILE* terminal = current ? current->terminal_ : stderr;
    std::fprintf(terminal, "laneweaver: %s\n", text.c_str());
    if (current) current->ToFile("", "laneweaver: " + text);
}

}  // namespace app
