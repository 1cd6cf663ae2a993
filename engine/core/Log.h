// The debug log: info, warning and error lines with "{0} {1}" placeholders.
#pragma once

#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

namespace detail {
std::string FloatToString(double v);
std::string FormatPlaceholders(std::string_view fmt, const std::vector<std::string>& args);

template <class T, class = void>
struct HasAdlToString : std::false_type {};
template <class T>
struct HasAdlToString<T, std::void_t<decltype(ToString(std::declval<const T&>()))>> : std::true_type {};

template <class T>
std::string ToLogString(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        return std::string(v);
    } else if constexpr (std::is_array_v<T>) {
        return std::string(v);  // a string literal or a char buffer: never null
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return v ? std::string(v) : std::string();
    } else if constexpr (std::is_same_v<D, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, v);
    } else if constexpr (HasAdlToString<D>::value) {
        return ToString(v);
    } else if constexpr (std::is_enum_v<D>) {
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_floating_point_v<D>) {
        return FloatToString(static_cast<double>(v));
    } else if constexpr (std::is_integral_v<D>) {
        return std::to_string(v);
    } else {
        return v.ToString();
    }
}
}  // namespace detail

// Replaces {0}, {1}... with the arguments; unknown placeholders stay as written.
template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return std::string(fmt);
    } else {
        return detail::FormatPlaceholders(fmt, {detail::ToLogString(args)...});
    }
}

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    template <class... Args>
    static void Info(std::string_view fmt, const Args&... args) {
        Write(LogLevel::Info, Format(fmt, args...));
    }
    template <class... Args>
    static void Warning(std::string_view fmt, const Args&... args) {
        Write(LogLevel::Warning, Format(fmt, args...));
    }
    template <class... Args>
    static void Error(std::string_view fmt, const Args&... args) {
        Write(LogLevel::Error, Format(fmt, args...));
    }

    static void Write(LogLevel level, std::string message);
    // Replaces where lines go (stderr by default); returns the previous sink.
    static Sink SetSink(Sink sink);
    // Minimum level written to stderr by the default sink.
    static void SetStderrLevel(LogLevel level);
};

// Collects every line written while it lives (and still forwards them to the previous sink when
// `forward` is set). For tests.
class LogCapture {
public:
    explicit LogCapture(bool forward = false);
    ~LogCapture();
    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    int Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
    bool forward_;
};

}  // namespace engine
