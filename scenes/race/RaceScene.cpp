/*
 * Builds the playable race from nothing: sun, input panel, race controller and levels first, then
 * the road for the chosen level, and the cameras and UI last. The level components must be on the
 * controller before ChooseLevel is asked, since the road and traffic are built for its answer. The
 * night, rain and preview scenes call the same builder and then add to its result.
 */
#include "scenes/race/RaceScene.h"

#include "scenes/race/RaceCameras.h"
#include "scenes/race/RaceFeelUI.h"
#include "scenes/race/RaceUI.h"

#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "engine/vehicle/MobileControls.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/TheLevel.h"
#include "scenes/prefabs/PlayerCars.h"
#include "scenes/race/RaceLevels.h"
#include "scenes/race/RoadAndTraffic.h"

namespace {

// The car starts in a lane right of the centre line (x > 0 is the own direction in two-way races).
constexpr engine::Vector3 kSpawnPoint{1.75f, 0.6f, 0.0f};
// The duel intro car follows this target; it stops 10 m before it.
constexpr engine::Vector3 kDuelIntroTarget{1.75f, 0.0f, 600.0f};

// Gives each level an object of its own, named after the record. The scene holds the object; the
// caller only stores the pointer.
TheLevel* MakeLevel(const LevelRecord& record, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(record.name, parent);
    auto* level = go->AddComponent<TheLevel>();
    ApplyLevelRecord(record, *level);
    return level;
}

}  // namespace

void RegisterRaceScene() {
    RegisterPlayerCarPrefabs();
    engine::SceneManager::RegisterScene(kRaceSceneIndex, kRaceSceneName, BuildRaceScene);
}

void BuildRaceScene(engine::Scene& scene) {
    // Repeated here because the night, rain and preview scenes call this builder directly, without
    // going through RegisterRaceScene.
    RegisterPlayerCarPrefabs();

    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.1f;

    engine::MobileControls* controls = engine::MobileControls::Create("MobileControls");

    engine::GameObject* root = engine::GameObject::Create("GamePlayHandler");
    auto* gph = root->AddComponent<KX_GamePlayHandler>();
    gph->uiController = controls;
    gph->dayOrNight = KX_GamePlayHandler::DayOrNight::Day;

    engine::GameObject* spawn = engine::GameObject::Create("SpawnLocation", root->transform());
    spawn->transform()->SetPosition(kSpawnPoint);
    gph->spawnLocation = spawn->transform();

    engine::GameObject* target = engine::GameObject::Create("AITargetForPlayerCutScene");
    // No field set here refers to the target, so the tag is what identifies it.
    target->tag = "AITargetForPlayerCutScene";
    target->transform()->SetPosition(kDuelIntroTarget);

    engine::GameObject* levelRoot = engine::GameObject::Create("Levels");
    std::optional<LevelSet> levels = LoadLevelSet();
    // Without level data the race still builds: the career list stays empty and the trial level
    // keeps the record's defaults, 60 seconds and no objective.
    if (!levels) {
        engine::Log::Error("The race scene has no level data; career races run without a level");
        levels = LevelSet{};
        levels->trialDrive.name = "TryNowLevel";
    }
    gph->tryNowLevel = MakeLevel(levels->trialDrive, levelRoot->transform());
    // Pushed in file order, so a position in gph->levels equals the level index.
    for (const LevelRecord& record : levels->levels)
        gph->levels.push_back(MakeLevel(record, levelRoot->transform()));

    // The road, the traffic, the floating origin and the level's checkpoints.
    BuildRoadAndTraffic(scene, gph->ChooseLevel(KX_GamePlayHandler::SavedLevelIndex()).level);
    // ApplyRaceLook recolours the cameras right after this function returns, so they have to be
    // created during the build.
    BuildRaceCameras(scene);
    BuildRaceUI(scene);
    BuildRaceFeelUI(scene);
}
