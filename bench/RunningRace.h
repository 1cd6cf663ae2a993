// A free-play race at full gas for the benchmarks: the scene loaded, the car spawned and started.
#pragma once

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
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

namespace benchrig {

constexpr float kFrame = 1.0f / 60;

// The engine of a headless run of the game: nothing draws, so work that only feeds the picture is
// skipped, as in `laneweaver --headless`.
inline engine::EngineOptions Headless() {
    engine::EngineOptions o;
    o.nothingDraws = true;
    return o;
}

// A free-play one-way race, started, gas pressed, the race camera behind the car (traffic is placed
// around the camera); traffic passes through the car so that the race never ends in a crash while
// it is measured.
struct RunningRace {
    engine::Engine eng;

    explicit RunningRace(engine::EngineOptions options = Headless()) : eng(options) { Build(); }
    KX_GamePlayHandler* race = nullptr;
    engine::Transform* camera = nullptr;

    // Lines go where the game's log sends them: info lines off the terminal, each warning or error
    // text on stderr once (the game writes them all to its buffered log file).
    static void QuietLog() {
        static bool done = false;
        if (done) return;
        done = true;
        engine::Log::SetSink([shown = std::set<std::string>()](const engine::LogEntry& e) mutable {
            if (e.level != engine::LogLevel::Info && shown.insert(e.message).second)
                std::fprintf(stderr, "%s\n", e.message.c_str());
        });
    }

    void Build() {
        QuietLog();
        // The sound clips the race requests by name, as the game registers them.
        if (auto list = engine::Resources::LoadJson("audio_clips")) engine::AudioClip::LoadCatalog(*list);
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

}  // namespace benchrig
