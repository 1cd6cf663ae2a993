/*
 * Gives the current time in ticks from the system clock or from a simulated one built of a start
 * value, elapsed engine time and manual advances. Encode and Decode turn such a time into marked
 * text and back.
 */
#include "game/menus/WallClock.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/Time.h"

namespace {
// The low 62 bits hold the ticks and bit 62 the marker; the sign bit stays clear, so the saved
// number is positive.
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;
constexpr uint64_t kUtcKind = uint64_t{1} << 62;
}  // namespace

int64_t WallClock::SystemNowTicks() {
    using namespace std::chrono;
    auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // The count is in nanoseconds, and one tick is 100 of them.
    return kUnixEpochTicks + since / 100;
}

int64_t WallClock::NowTicks() {
    if (!simulated_) return SystemNowTicks();
    double seconds = (follow_ ? engine::Time::unscaledTime() - simRealAtStart_ : 0.0) + advanced_;
    return simStart_ + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond));
}

void WallClock::UseSystemClock() {
    simulated_ = false;
}

void WallClock::UseSimulatedClock(int64_t startTicks, bool followRealTime) {
    simulated_ = true;
    follow_ = followRealTime;
    simStart_ = startTicks;
    simRealAtStart_ = engine::Time::unscaledTime();
    advanced_ = 0;
}

void WallClock::Advance(double seconds) {
    if (simulated_ && seconds > 0) advanced_ += seconds;
}

std::string WallClock::Encode(int64_t ticks) {
    // Ticks of 5 become 2^62 + 5, saved as 4611686018427387909.
    uint64_t bits = (static_cast<uint64_t>(ticks) & kTickMask) | kUtcKind;
    return std::to_string(static_cast<int64_t>(bits));
}

std::optional<int64_t> WallClock::Decode(const std::string& text) {
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12x" stops at the x and is refused, as is a value
    // too large for 64 bits.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value <= 0) return std::nullopt;
    uint64_t bits = static_cast<uint64_t>(value);
    if ((bits & ~kTickMask) != kUtcKind) return std::nullopt;
    int64_t ticks = static_cast<int64_t>(bits & kTickMask);
    if (ticks <= 0) return std::nullopt;
    return ticks;
}
