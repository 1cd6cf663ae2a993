// The engine core's hot paths: a frame of many behaviours, an event raise, a save.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Core.h"

using namespace engine;

namespace {

struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90.0f; }
};

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    Engine eng;
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("spinner")->AddComponent<Spinner>();
    eng.Step(1.0f / 60);
    for (auto _ : state)
        eng.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

// Most behaviours of a scene only react to events: 900 of these 1,000 have no per-frame callback.
struct Listener : Behaviour {
    int heard = 0;
};

void BM_FrameWith1000BehavioursMostlyIdle(benchmark::State& state) {
    Engine eng;
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("behaviour");
        if (i % 10 == 0)
            go->AddComponent<Spinner>();
        else
            go->AddComponent<Listener>();
    }
    eng.Step(1.0f / 60);
    for (auto _ : state)
        eng.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWith1000BehavioursMostlyIdle)->Unit(benchmark::kMicrosecond);

struct Sink : Behaviour {
    int n = 0;
    void On(int v) { n += v; }
};

void BM_EventRaiseTenHandlers(benchmark::State& state) {
    Engine eng;
    Event<int> ev;
    for (int i = 0; i < 10; ++i)
        ev.Add(GameObject::Create("sink")->AddComponent<Sink>(), &Sink::On);
    for (auto _ : state)
        ev.Invoke(1);
}
BENCHMARK(BM_EventRaiseTenHandlers);

void BM_PrefsSave100ChangedKeys(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "laneweaver-bench-prefs";
    std::filesystem::remove_all(dir);
    EngineOptions o;
    o.dataDir = dir.string();
    Engine eng(o);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 100; ++i)
            Prefs::SetInt("key" + std::to_string(i), round + i);
        Prefs::Save();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave100ChangedKeys)->Unit(benchmark::kMicrosecond);

// What a frame pays to save: 100 keys changed and handed to the writer at the frame's end (the
// commit itself runs on the writer thread).
void BM_PrefsFrameEndWith100ChangedKeys(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "laneweaver-bench-prefs-frame";
    std::filesystem::remove_all(dir);
    {
        EngineOptions o;
        o.dataDir = dir.string();
        Engine eng(o);
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int i = 0; i < 100; ++i)
                Prefs::SetInt("key" + std::to_string(i), round + i);
            Prefs::EndOfFrame();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsFrameEndWith100ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
