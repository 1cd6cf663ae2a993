// What the laneweaver executable does: read the command line, start the engine, load the first
// scene and run it with a window or headless.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/CommandLine.h"
#include "app/core/ScriptRunner.h"
#include "engine/core/Engine.h"

namespace app {

// Runs the game in a window (the window build passes its runner; a build without one passes none).
// It returns the exit code, or kNoWindow when no window could be opened (the run then goes on
// headless).
using WindowRunner = std::function<int(const Options&)>;
constexpr int kNoWindow = -1;
int Main(int argc, char** argv, const WindowRunner& runWindowed = {});
// The saves folder: --data-dir, else $XDG_DATA_HOME/laneweaver, else ~/.local/share/laneweaver.
std::string DefaultDataDir();
// The engine's options for this command line.
engine::EngineOptions MakeEngineOptions(const Options& options, bool headless);
// Runs the game without a window for `frames` frames of 1/60 s (as fast as the machine allows), or
// the bot, or the script.
int RunHeadless(const Options& options);

// ---- pieces shared by the headless run and the window build -------------------------------------
// The lines of --script; false with a one-line message when it cannot be read.
bool LoadScript(const Options& options, std::vector<std::string>& lines);
// The script's setup lines, then the first scene; false when either failed (the exit code is then
// in `exitCode`).
bool StartScript(const Options& options, ScriptRunner& runner, int& exitCode);
// After the script ran and the engine shut down: writes the report, tells the player, returns the
// exit code (0, or 2 for a failed line or a report that could not be written).
int FinishScript(const Options& options, const ScriptResult& result);
// Writes the report to --report (stdout without one); false with a one-line message when it
// could not be written whole.
bool WriteReport(const Options& options, const nlohmann::json& report);
// True when the car list has a car that can be spawned for a race.
bool HasUsableCar();

}  // namespace app
