// The window build drawing a fixed moment of a race: the race runs two seconds at full gas in
// traffic, then game time stops and the window draws frames of that moment at 1280x720 (run it on a
// virtual display: xvfb-run -a -s "-screen 0 1280x720x24" bench_window). Reports the CPU time of
// the process (the GL driver's threads included) and the wall time per frame, and the meshes, draw
// calls and lights of a frame.
#include <benchmark/benchmark.h>

#include "app/window/Window.h"
#include "bench/RunningRace.h"
#include "engine/ui/Screen.h"

namespace {

void BM_WindowRaceFrame(benchmark::State& state) {
    app::WindowFigures figures;
    for (auto _ : state) {
        engine::EngineOptions options;
        options.headless = false;
        options.seed = 7;
        benchrig::RunningRace race(options);
        engine::Screen::SetResolution(1280, 720);
        engine::Time::SetTimeScale(0);
        app::WindowOptions w;
        w.audio = false;
        w.vsync = false;
        w.frames = 301;
        w.screenshot = "/dev/null";  // a fixed step and the world at full size
        w.figures = &figures;
        if (app::RunWindow(w) != 0 || figures.frames == 0) {
            state.SkipWithError("no window (run it under xvfb-run)");
            return;
        }
        engine::Time::SetTimeScale(1);
    }
    state.counters["cpu_ms_per_frame"] = figures.cpuSeconds * 1000 / figures.frames;
    state.counters["wall_ms_per_frame"] = figures.wallSeconds * 1000 / figures.frames;
    state.counters["meshes"] = figures.meshes;
    state.counters["draw_calls"] = figures.drawCalls;
    state.counters["lights"] = figures.lights;
}
BENCHMARK(BM_WindowRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
