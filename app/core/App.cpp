#include "app/core/App.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <fstream>

#include "app/core/AutoPlay.h"
#include "app/core/ScriptRunner.h"
#include "engine/core/Core.h"
#include "game/menus/WallClock.h"
#include "scenes/SceneRegistry.h"

namespace app {

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/laneweaver";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/laneweaver";
    return ".laneweaver";
}

bool WriteReport(const Options& o, const nlohmann::json& report) {
    if (o.report.empty()) {
        std::puts(report.dump(2).c_str());
        return true;
    }
    std::ofstream out(o.report);
    out << report.dump(2) << "\n";
    if (!out) {
        std::fprintf(stderr, "laneweaver: could not write the report to %s\n", o.report.c_str());
        return false;
    }
    return true;
}

int RunScriptFile(const Options& o) {
    std::vector<std::string> lines;
    if (!ReadLines(o.script, lines)) {
        std::fprintf(stderr, "laneweaver: cannot read the script %s\n", o.script.c_str());
        return 2;
    }
    ScriptResult r = RunScript(lines);
    r.report["script"] = o.script;
    r.report["ok"] = r.ok;
    if (!r.ok) r.report["error"] = r.error;
    engine::Engine::Current().Shutdown();
    WriteReport(o, r.report);
    if (!r.ok) {
        std::fprintf(stderr, "laneweaver: %s %s\n", o.script.c_str(), r.error.c_str());
        return 2;
    }
    return 0;
}

int RunHeadless(const Options& o) {
    engine::EngineOptions eo;
    eo.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    eo.seed = o.seed.value_or(0);
    eo.headless = true;
    engine::Engine engine(eo);
    // Waits for the time of day (fuel) follow the simulated frames, so that a headless run never
    // sleeps: the clock starts at the real time and moves with the engine's real time.
    WallClock::UseSimulatedClock(WallClock::SystemNowTicks());
    scenes::RegisterAll();
    if (!scenes::LoadFirstScene(o.scene)) return 2;
    if (!o.script.empty()) return RunScriptFile(o);
    if (o.autoplay) {
        nlohmann::json report = AutoPlay(o);
        engine.Shutdown();
        if (!WriteReport(o, report)) return 1;
        return report.value("stalled", false) ? 1 : 0;
    }
    int frames = o.frames > 0 ? o.frames : 600;
    for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i)
        engine.Step(1.0f / 60.0f);
    engine.Shutdown();
    std::printf("Ran %d frames headless; active scene: %s\n", engine::Time::frameCount(),
                engine::SceneManager::GetActiveScene().name().c_str());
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
    if (!o.assetsDir.empty()) engine::Resources::SetRoot(o.assetsDir);
    if (!o.headless) {
        if (!runWindowed) {
            std::puts("This build has no window; running headless.");
        } else {
            int rc = runWindowed(o);
            if (rc == 0 || !o.screenshot.empty()) return rc;
            std::puts("No window could be opened; running headless.");
        }
    }
    return RunHeadless(o);
}

}  // namespace app
