/*
 * Sends each formatted log line to a single replaceable sink, which is stderr unless another is
 * set. Placeholders are filled in before Write builds the entry, so sinks receive finished text.
 * LogCapture swaps itself in as the sink while it lives and puts the former one back at the end.
 */
#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace engine {

namespace {
LogLevel stderrLevel = LogLevel::Info;

void DefaultSink(const LogEntry& e) {
    // The threshold lives in this sink alone, so a replacement sink receives every level.
    if (static_cast<int>(e.level) < static_cast<int>(stderrLevel)) return;
    const char* prefix = e.level == LogLevel::Error     ? "[error] "
                         : e.level == LogLevel::Warning ? "[warning] "
                                                        : "[info] ";
    std::fprintf(stderr, "%s%s\n", prefix, e.message.c_str());
}

Log::Sink& CurrentSink() {
    // Built on the first call, so a line logged during static initialization still finds a sink.
    static Log::Sink sink = DefaultSink;
    return sink;
}
}  // namespace

namespace detail {

std::string FloatToString(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Shortest form that reads back as the same float, like the engine prints numbers.
    auto f = static_cast<float>(v);
    // Values in float range print with float precision even when they came in as doubles: 0.1f
    // widened to double gives "0.1", not "0.10000000149011612". Only larger values that no float
    // matches exactly use the double form.
    if (static_cast<double>(f) == v || std::fabs(v) < 3.4e38) {
        auto res = std::to_chars(buf, buf + sizeof(buf), f);
        return std::string(buf, res.ptr);
    }
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, res.ptr);
}

std::string FormatPlaceholders(std::string_view fmt, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '{') {
            size_t close = fmt.find('}', i);
            // Needs at least one character between the braces, so "{}" is copied as written.
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view inner = fmt.substr(i + 1, close - i - 1);
                bool digits = !inner.empty();
                size_t index = 0;
                for (char d : inner) {
                    if (d < '0' || d > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(d - '0');
                }
                if (digits && index < args.size()) {
                    out += args[index];
                    // Jumps to the closing brace, and the inserted text is not scanned again. With
                    // arguments "a" and "b", "{1}" appends "b"; "{7}" fails the index test and is
                    // copied character by character.
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace detail

void Log::Write(LogLevel level, std::string message) {
    LogEntry e{level, std::move(message)};
    auto& sink = CurrentSink();
    if (sink) sink(e);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    // An empty sink brings back the default one, so the slot is never left without a target.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return old;
}

void Log::SetStderrLevel(LogLevel level) {
    stderrLevel = level;
}

LogCapture::LogCapture(bool forward) : forward_(forward) {
    // The sink holds this object's address, so nested captures must end in reverse order;
    // otherwise a destroyed capture could be restored as the sink.
    previous_ = Log::SetSink([this](const LogEntry& e) {
        entries_.push_back(e);
        if (forward_ && previous_) previous_(e);
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& e : entries_)
        n += e.level == level;
    return n;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    // Counts entries, not occurrences: a message holding the text twice adds one.
    for (auto& e : entries_)
        n += e.message.find(text) != std::string::npos;
    return n;
}

}  // namespace engine
