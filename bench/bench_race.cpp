// The race's own per-step work: one frame of a free-play race with the player car at full gas in
// traffic, the car's near-miss probe (two short traffic rays) on its own, and a whole three-minute
// race at full speed with the full traffic pool, simulated as fast as it goes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/KX_TrafficCar.h"
#include "game/race/KX_TrafficPooling.h"
#include "scenes/race/RaceScene.h"
#include "scenes/race/RoadAndTraffic.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A free-play one-way race, started, gas pressed, the race camera behind the car (traffic is placed
// around the camera); traffic passes through the car so that the race never ends in a crash while
// it is measured.
struct RunningRace {
    engine::Engine eng;
    KX_GamePlayHandler* race = nullptr;
    engine::Transform* camera = nullptr;

    RunningRace() {
        RegisterRoadAndTraffic();
        RegisterRaceScene();
        engine::LayerMask::SetLayerName(8, "TrafficCar");
        engine::Prefs::SetInt(SaveKeys::kGameType, 1);
        engine::Prefs::SetInt(SaveKeys::kSelectedModeIndex, 0);
        UserData::SetTutorialComplete(3);
        GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
        GameData::SetSelectedPlayerCarIndex(18);  // the fastest car
        engine::SceneManager::LoadSceneNow(kRaceSceneIndex);
        engine::Physics::IgnoreLayerCollision(0, 8);
        // The scene's race camera follows the car; without one, a plain camera rides behind it.
        if (!engine::Camera::main()) {
            engine::GameObject* cam = engine::GameObject::Create("Chase Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<engine::Camera>();
            camera = cam->transform();
        }
        eng.Step(kFrame);
        race = KX_GamePlayHandler::Instance();
        race->SpawnCar().Forget();
        race->OnGameStart();
        if (auto* controls = engine::MobileControls::Current(); controls && controls->gasButton)
            controls->gasButton->Press();
        for (int i = 0; i < 120; ++i)
            Step();
    }
    ~RunningRace() { engine::Physics::IgnoreLayerCollision(0, 8, false); }

    void Step() {
        if (camera && race->playerCar)
            camera->SetPosition(race->playerCar->transform()->position() + engine::Vector3{0, 2.5f, -6});
        eng.Step(kFrame);
    }
    size_t ActiveTraffic() const {
        size_t n = 0;
        if (auto* pool = KX_TrafficPooling::Instance())
            for (auto& c : pool->_trafficCars)
                n += c && c->gameObject()->activeInHierarchy();
        return n;
    }
};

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
