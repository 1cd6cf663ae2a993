// What the laneweaver executable does: read the command line, start the engine, load the first
// scene and run it with a window or headless.
#pragma once

#include <functional>
#include <string>

#include "app/core/CommandLine.h"

namespace app {

// Runs the game in a window (the window build passes its runner; a build without one passes none).
using WindowRunner = std::function<int(const Options&)>;
int Main(int argc, char** argv, const WindowRunner& runWindowed = {});
// The saves folder: --data-dir, else $XDG_DATA_HOME/laneweaver, else ~/.local/share/laneweaver.
std::string DefaultDataDir();
// Runs the game without a window for `frames` frames of 1/60 s (as fast as the machine allows).
int RunHeadless(const Options& options);
// Runs the acceptance script of --script in the running engine; exit code 2 on an error.
int RunScriptFile(const Options& options);

}  // namespace app
