// What the feel of a race costs the window build: the same race drawn in a 1280x720 window for 600
// frames with every effect on (the radial blur at speed, the slow-motion and health looks, a nitro
// burst with its flames and trails, the wind streaks, near-miss popups, the broken glass of hits,
// the checkpoint vignette and the pick-up tint; slow motion's look but not its slowed time) and with
// all of them off. It needs a display: run it
// under a virtual one,
//   xvfb-run -a -s "-screen 0 1280x720x24" build-release/bench/bench_window_feel
// BM_HeadlessRaceFrame steps the same race without a window, for the game's own CPU time per frame.
// Counters of BM_WindowRaceFrame, per frame: cpu_ms is the process's CPU time (every thread, so a software GL
// driver's drawing counts too), wall_ms the wall time, step_ms the engine step (the game's own work),
// scene_ms and ui_ms the world and UI drawing up to the GPU's finish (both inside the step), game_ms
// what is left of the step: the game's own work.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/window/Window.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Screen.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/race/BoostEffects.h"
#include "game/race/BrokenGlassUI.h"
#include "game/race/BurnOutVFX.h"
#include "game/race/CheckPoint.h"
#include "game/race/Collectable.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/KX_UIDynamicScoreDisplayer.h"
#include "game/race/NitroButtonUI.h"
#include "game/race/OvertakeMultiplierUI.h"
#include "game/race/RadialBlur.h"
#include "game/race/SlowMoManager.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr int kFrames = 600;

// Keeps every effect going, or switches them all off, for the whole run.
class EffectsSwitch : public engine::Behaviour {
public:
    bool on = true;
    int frame = 0;

    void Update() override {
        ++frame;
        GameSceneFacade* root = GameSceneFacade::Instance();
        if (!root) return;
        if (!on) {
            if (frame == 3) Off();  // once the car is there; searching the scene every frame would cost more
            return;
        }
        if (NitroButtonUI* nitro = root->nitroButtonUI.get(); nitro && !nitro->nitroActive)
            nitro->ActivateNitro();
        // Slow motion's look at full weight; its time glide is left out, so that both runs simulate as
        // much race per frame.
        if (SlowMoManager* slow = root->slowMoEffect.get(); slow && slow->postProcessVolume)
            slow->postProcessVolume->weight = 1;
        // The popups and flashes are shown directly: near misses or pick-ups of the race itself would
        // count towards the level's objective or change the car.
        if (frame % 20 == 0) {
            if (auto* streak = engine::FindObjectOfType<OvertakeMultiplierUI>()) streak->Overtake();
            if (auto* points = KX_UIDynamicScoreDisplayer::Instance())
                points->DisplayScore(120, KX_UIDynamicScoreDisplayer::Side::Left);
        }
        if (frame % 60 == 0 && root->brokenGlassUI) root->brokenGlassUI->ShowBrokenGlassEffect();
        if (frame % 90 == 0) Collectable::OnCollectableCollected.Invoke(Collectable::Type::REPAIR);
        if (frame % 120 == 0) CheckPoint::OnCheckPointPassed.Invoke();
    }

private:
    template <class T>
    static void DisableAll() {
        for (T* c : engine::FindObjectsOfType<T>(true))
            c->SetEnabled(false);
    }
    static void Hide(const char* name) {
        if (engine::GameObject* go = engine::GameObject::Find(name)) go->SetActive(false);
    }
    void Off() {
        DisableAll<RadialBlur>();
        DisableAll<engine::PostProcessVolume>();
        DisableAll<BoostEffects>();
        DisableAll<BurnOutVFX>();
        if (KX_PlayerHandler* car = KX_PlayerHandler::Instance(); car && car->windParticles)
            car->windParticles->SetEnabled(false);
        Hide("FeedbackCanvas");
        Hide("OvertakeMultiplier");
        Hide("NearMissPoints");
    }
};

// A free-play one-way race (no objective, no timer) whose car passes through the traffic, so that
// nothing ends the race while it is measured.
void StartFreeRace() {
    UserData::SetTutorialComplete(3);
    engine::Prefs::SetInt("gametype", 1);
    engine::Prefs::SetInt("SelectedModeIndex", 0);
    GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
    GameData::SetSelectedPlayerCarIndex(0);
    engine::SceneManager::LoadSceneNow(1);
    engine::Physics::IgnoreLayerCollision(0, engine::LayerMask::NameToLayer("TrafficCar"));
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
}

// The first number after `key` in the window's timing line.
double After(const engine::LogCapture& log, const std::string& key) {
    for (const auto& e : log.entries()) {
        const size_t at = e.message.find(key);
        if (at != std::string::npos) return std::atof(e.message.c_str() + at + key.size());
    }
    return -1;
}

void BM_WindowRaceFrame(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    setenv("LANEWEAVER_WINDOW_TIMING", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        char dir[] = "/tmp/laneweaver-bench-feel.XXXXXX";
        if (!mkdtemp(dir)) {
            state.SkipWithError("no temporary folder");
            return;
        }
        engine::EngineOptions o;
        o.dataDir = dir;
        o.seed = 7;
        o.headless = false;
        engine::Engine eng(o);
        engine::Screen::SetResolution(1280, 720);
        scenes::RegisterAll();
        StartFreeRace();
        engine::GameObject::Create("EffectsSwitch")->AddComponent<EffectsSwitch>()->on = on;

        app::WindowOptions w;
        w.screenshot = std::string(dir) + "/last.png";  // fixed 1/60 s steps, the world at full size
        w.frames = kFrames;
        w.audio = false;
        w.vsync = false;
        engine::LogCapture log;
        const double cpu0 = CpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        const int rc = app::RunWindow(w);
        const double cpu = CpuSeconds() - cpu0;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        if (rc != 0) {
            state.SkipWithError("no window: run it under xvfb-run");
            return;
        }
        state.counters["cpu_ms"] = cpu * 1000 / kFrames;
        state.counters["wall_ms"] = wall * 1000 / kFrames;
        state.counters["step_ms"] = After(log, "engine step ");
        state.counters["scene_ms"] = After(log, "(of it scene ");
        state.counters["ui_ms"] = After(log, ", UI ");
        state.counters["game_ms"] =
            state.counters["step_ms"] - state.counters["scene_ms"] - state.counters["ui_ms"];
    }
}
// The game's own share, without drawing: the same race and switch stepped headless, per frame.
void BM_HeadlessRaceFrame(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    char dir[] = "/tmp/laneweaver-bench-feel.XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::EngineOptions o;
        o.dataDir = dir;
        o.seed = 7;
        o.headless = true;
        engine::Engine eng(o);
        scenes::RegisterAll();
        StartFreeRace();
        engine::GameObject::Create("EffectsSwitch")->AddComponent<EffectsSwitch>()->on = on;
        for (int i = 0; i < 360; ++i)  // into the race
            eng.Step(1.0f / 60);
        for (auto _ : state)
            eng.Step(1.0f / 60);
        eng.Shutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_HeadlessRaceFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("effects")
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_WindowRaceFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("effects")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
