// The headless bot: plays from start-up through races (a brisk cruise, lane changes by the time to
// the car ahead, close passes for near misses and, on combo levels, the next close pass within the
// combo window; the brake only when no lane is open; each end screen's button as soon as it is
// offered) and reports what happened. tools/autoplay-first-try.sh measures how well it plays.
#pragma once

#include <nlohmann/json.hpp>

#include "app/core/CommandLine.h"

namespace app {

// Plays `options.races` races in the running engine; returns the report.
nlohmann::json AutoPlay(const Options& options);

}  // namespace app
