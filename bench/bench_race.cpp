// The race's own per-step work: one frame of a free-play race with the player car at full gas in
// traffic, the car's near-miss probe (two short traffic rays) on its own, and a whole three-minute
// race at full speed with the full traffic pool, simulated as fast as it goes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "bench/RunningRace.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using benchrig::kFrame;
using benchrig::RunningRace;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_RaceFrameAtFullGas(benchmark::State& state) {
    RunningRace r;
    for (auto _ : state)
        r.Step();
    state.counters["km"] = r.race->playerCar ? r.race->playerCar->distance : 0;
    state.counters["traffic"] = static_cast<double>(r.ActiveTraffic());
}
BENCHMARK(BM_RaceFrameAtFullGas)->Unit(benchmark::kMicrosecond);

void BM_NearMissProbe(benchmark::State& state) {
    RunningRace r;
    KX_PlayerHandler* car = r.race->playerCar.get();
    if (!car) {
        state.SkipWithError("no player car");
        return;
    }
    for (auto _ : state)
        car->CheckNearMiss();
}
BENCHMARK(BM_NearMissProbe)->Unit(benchmark::kMicrosecond);

// Three minutes of game time at 60 frames a second, from the scene load on. Reports how many
// seconds of race one second of wall time simulates (the scene load included, and on its own in
// load_ms), the same for the physics library's step alone (sim_per_library), the distance driven, the most
// traffic cars on the road and the process's peak memory.
void BM_ThreeMinuteRaceInFullTraffic(benchmark::State& state) {
    constexpr float kRaceSeconds = 180;
    double simulated = 0, wall = 0, setup = 0, km = 0, traffic = 0, library = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        RunningRace r;
        setup += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        float seconds = 120 * kFrame;
        size_t most = 0;
        while (seconds < kRaceSeconds) {
            r.Step();
            seconds += kFrame;
            if ((static_cast<int>(seconds / kFrame) % 60) == 0) most = std::max(most, r.ActiveTraffic());
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (auto* world = engine::PhysicsWorld::Find()) library += world->librarySeconds();
        simulated += seconds;
        km = r.race->playerCar ? r.race->playerCar->distance : 0;
        traffic = static_cast<double>(most);
    }
    state.counters["sim_per_wall"] = simulated / wall;
    // What the race would run at if it cost only the physics library's step.
    state.counters["sim_per_library"] = library > 0 ? simulated / library : 0;
    state.counters["load_ms"] = setup * 1000 / static_cast<double>(state.iterations());
    state.counters["km"] = km;
    state.counters["traffic"] = traffic;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ThreeMinuteRaceInFullTraffic)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
