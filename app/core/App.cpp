/*
 * Takes a run from the command line to its exit code. Main settles the options, checks the data
 * folder and the report path, takes the lock on that folder, and only then opens the log and
 * starts a windowed or headless run. RunHeadless builds the engine, registers the scenes and
 * follows one of three paths: a script, the bot or a plain count of frames. The first two end in a
 * JSON report through WriteReport. Exit code 1 marks a stalled bot or a screenshot that had no
 * window; 2 marks bad input, a failed start or script, or an unwritten report.
 */
#include "app/core/App.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/core/AutoPlay.h"
#include "app/core/InstanceLock.h"
#include "app/core/QuitSignals.h"
#include "app/core/RunLog.h"
#include "app/core/ScriptRunner.h"
#include "engine/core/Core.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/menus/WallClock.h"
#include "scenes/SceneRegistry.h"

namespace app {

namespace {

// The saves folder must be a folder that exists or can be made.
bool PrepareDataDir(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(dir, ec)) {
        if (fs::is_directory(dir, ec)) return true;
        error = "the data folder " + dir + " is a file, not a folder (give --data-dir a folder)";
        return false;
    }
    // create_directories also returns false when it had nothing to make, for example when another
    // process made the folder after the check above, so a folder that is there now counts as
    // success.
    if (fs::create_directories(dir, ec) || fs::is_directory(dir)) return true;
    error = "the data folder " + dir + " cannot be made: " + ec.message();
    return false;
}

// A report path that cannot even be opened is refused before the run starts.
bool CanOpenReport(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "the report " + path + " is a folder";
        return false;
    }
    // Must be read before the stream opens, because opening in append mode creates a missing file.
    // Append also keeps an earlier report intact; only a file this probe itself created is removed
    // again.
    bool existed = std::filesystem::exists(path, ec);
    std::ofstream out(path, std::ios::app);
    if (!out) {
        error = "the report cannot be written to " + path + ": " + std::strerror(errno);
        return false;
    }
    out.close();
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

}  // namespace

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME=/d the result is
    // /d/laneweaver; with neither variable the folder is relative to the working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/laneweaver";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/laneweaver";
    return ".laneweaver";
}

engine::EngineOptions MakeEngineOptions(const Options& o, bool headless) {
    engine::EngineOptions eo;
    eo.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    eo.seed = o.seed.value_or(0);
    eo.headless = headless;
    // A headless run draws nothing; a script's run may inspect what a picture would show.
    eo.nothingDraws = headless && o.script.empty();
    return eo;
}

bool WriteReport(const Options& o, const nlohmann::json& report) {
    // Texts from outside (script lines, file names, saved keys) may hold bytes that are not UTF-8;
    // they are written as U+FFFD.
    const std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (o.report.empty()) {
        // stdout is buffered, so a full disk or a closed pipe may show only at the flush; both
        // results are checked.
        if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            RunLog::Notice("the report could not be written to the standard output: {0}",
                           std::strerror(errno));
            return false;
        }
        return true;
    }
    // Streams need not set errno when they fail. Clearing it keeps an older error out of the
    // notice, which then gives no reason at all.
    errno = 0;
    std::ofstream out(o.report, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so the test below also catches a late write error,
    // as well as a failed open.
    out.close();
    if (!out) {
        RunLog::Notice("the report could not be written to {0}{1}", o.report,
                       errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

// One entry whose playerCar resolves is enough; a missing list and an empty one both give false.
bool HasUsableCar() {
    auto list = KX_PlayerCars::Instance();
    if (!list) return false;
    for (const auto& car : list->cars)
        if (car.playerCar.resolvable()) return true;
    return false;
}

bool LoadScript(const Options& o, std::vector<std::string>& lines) {
    std::string error;
    if (ReadLines(o.script, lines, error)) return true;
    RunLog::Notice("cannot read the script {0}: {1}", o.script, error);
    return false;
}

// `exitCode` is written only when this returns false. The setup lines run before the first scene
// loads, so they can prepare what it reads.
bool StartScript(const Options& o, ScriptRunner& runner, int& exitCode) {
    if (!runner.Run(true)) {
        engine::Engine::Current().Shutdown();
        exitCode = FinishScript(o, runner.result());
        return false;
    }
    if (!scenes::LoadFirstScene(o.scene)) {
        exitCode = 2;
        return false;
    }
    return true;
}

int FinishScript(const Options& o, const ScriptResult& r) {
    // A copy, since the result is const. The keys set below replace any of the same name in the
    // script's own report.
    nlohmann::json report = r.report;
    report["script"] = o.script;
    report["ok"] = r.ok;
    if (!r.ok) report["error"] = r.error;
    // Written before the outcome is looked at, so a failed script still leaves a report with its
    // error.
    const bool written = WriteReport(o, report);
    if (!r.ok) {
        RunLog::Notice("{0} {1}", o.script, r.error);
        return 2;
    }
    if (!written) return 2;
    RunLog::Notice("the script {0} ran to its end{1}", o.script,
                   o.report.empty() ? std::string() : " (report in " + o.report + ")");
    return 0;
}

int RunHeadless(const Options& o) {
    std::vector<std::string> script;
    // Read before the engine is built, so an unreadable script ends the run without starting it.
    if (!o.script.empty() && !LoadScript(o, script)) return 2;
    engine::Engine engine(MakeEngineOptions(o, true));
    if (QuitSignalReceived()) engine::Application::Quit();  // one that came while starting
    // Waits for the time of day (fuel) follow the simulated frames, so that a headless run never
    // sleeps: the clock starts at the real time and moves with the engine's real time.
    WallClock::UseSimulatedClock(WallClock::SystemNowTicks());
    scenes::RegisterAll();
    // A script takes precedence: with both a script and autoplay set, the bot does not run.
    if (!o.script.empty()) {
        ScriptRunner runner(script);
        int rc = 0;
        if (!StartScript(o, runner, rc)) return rc;
        runner.Run();
        engine.Shutdown();
        return FinishScript(o, runner.result());
    }
    if (!scenes::LoadFirstScene(o.scene)) return 2;
    if (o.autoplay) {
        if (!HasUsableCar()) {
            RunLog::Notice(
                "the car list has no car that can be raced ({0}); the bot cannot play",
                KX_PlayerCars::Instance() ? "no entry names a known car" : "it is missing or broken");
            engine.Shutdown();
            return 2;
        }
        // The report is gathered while the engine is still up, because AutoPlay reads its clock
        // and saved values at the end.
        nlohmann::json report = AutoPlay(o);
        engine.Shutdown();
        const bool written = WriteReport(o, report);
        const bool stalled = report.value("stalled", false);
        RunLog::Notice("{0} of {1} races run, {2} won, cash {3}{4}{5}", report.value("racesRun", 0), o.races,
                       report.value("racesWon", 0), report["wallet"].value("cash", 0),
                       stalled ? "; the bot stalled" : "",
                       o.report.empty() ? std::string() : " (report in " + o.report + ")");
        // An unwritten report outranks a stall. If 10 races were asked for and the bot stalled
        // after 4, the notice says "4 of 10" and the code is 1, or 2 if the report failed too.
        if (!written) return 2;
        return stalled ? 1 : 0;
    }
    // Zero or a negative count means 600 frames, ten seconds of game time at 1/60 s each. A quit
    // request ends the loop sooner.
    int frames = o.frames > 0 ? o.frames : 600;
    for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i)
        engine.Step(1.0f / 60.0f);
    engine.Shutdown();
    RunLog::Notice("ran {0} frames headless; active scene: {1}", engine::Time::frameCount(),
                   engine::SceneManager::GetActiveScene().name());
    return 0;
}

int Main(int argc, char** argv, const WindowRunner& runWindowed) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "laneweaver: %s\n", parsed.error.c_str());
        return 2;
    }
    Options& o = parsed.options;
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("laneweaver %s\n", engine::Application::version().c_str());
        return 0;
    }
    RunLog log(o.verbose);
    // Stored back into the options, so that the lock, the log and the engine all use the same
    // folder.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    std::string error;
    if (!PrepareDataDir(o.dataDir, error) || (!o.report.empty() && !CanOpenReport(o.report, error))) {
        RunLog::WriteNotice(error);
        return 2;
    }
    // One game per data dir: a second one would overwrite the first one's progress (and its log).
    InstanceLock lock;
    if (!lock.Acquire(o.dataDir, error)) {
        RunLog::WriteNotice(error);
        return 2;
    }
    // Acquire can succeed and still leave a message; `error` was empty before the call, so any
    // text here is its own.
    if (!error.empty()) RunLog::WriteNotice(error);
    InstallQuitSignals();
    log.OpenFile((std::filesystem::path(o.dataDir) / RunLog::kFileName).string());
    if (!o.assetsDir.empty()) engine::Resources::SetRoot(o.assetsDir);
    if (!o.headless) {
        if (!runWindowed) {
            RunLog::Notice("this build has no window; running headless");
        } else {
            int rc = runWindowed(o);
            // Any other code is final, failures included; only kNoWindow falls through to the
            // headless run.
            if (rc != kNoWindow) return rc;
            if (!o.screenshot.empty()) {
                RunLog::Notice("no window could be opened, so there is no screenshot");
                return 1;
            }
            RunLog::Notice("no window could be opened; running headless");
        }
    }
    return RunHeadless(o);
}

}  // namespace app
