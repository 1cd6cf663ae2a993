// The UTC time of day for waits that must run while the game is closed or in the background (the
// fuel refill). Normally the system clock; headless runs and tests use a simulated clock that follows
// the engine's real time and can be moved on by hand (time spent away), so that nothing ever sleeps.
//
// Times are 100-nanosecond ticks since 0001-01-01 00:00:00 UTC. Saved as text they carry the UTC
// kind marker in the top two bits (01), written as a signed 64-bit decimal number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class WallClock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

    static int64_t NowTicks();
    // Seconds between two tick counts (b - a).
    static double SecondsBetween(int64_t a, int64_t b) {
        return static_cast<double>(b - a) / static_cast<double>(kTicksPerSecond);
    }

    static void UseSystemClock();
    // From now on the clock reads `startTicks` plus whatever Advance adds, plus the engine's real
    // time from this call on unless `followRealTime` is false (then it stands until advanced).
    static void UseSimulatedClock(int64_t startTicks, bool followRealTime = true);
    static bool simulated() { return simulated_; }
    // Moves a simulated clock on (time spent away); ignored by the system clock.
    static void Advance(double seconds);
    // The system clock's reading (also while simulating).
    static int64_t SystemNowTicks();

    // The saved text of a time and back. Decoding refuses text that is not a whole number, has not
    // the UTC marker or gives no positive time (none: no saved time).
    static std::string Encode(int64_t ticks);
    static std::optional<int64_t> Decode(const std::string& text);

private:
    static inline bool simulated_ = false;
    static inline int64_t simStart_ = 0;
    static inline double simRealAtStart_ = 0;
    static inline double advanced_ = 0;
    static inline bool follow_ = true;
};
