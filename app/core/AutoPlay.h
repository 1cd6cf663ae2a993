// The headless bot: plays from start-up through races (gas held, steering around traffic, taking the
// end screen's buttons) and reports what happened.
#pragma once

#include <nlohmann/json.hpp>

#include "app/core/CommandLine.h"

namespace app {

// Plays `options.races` races in the running engine; returns the report.
nlohmann::json AutoPlay(const Options& options);

}  // namespace app
