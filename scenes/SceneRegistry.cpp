/*
 * Registers the scenes and prefabs and picks the scene to start in. RegisterAll has to run before
 * LoadFirstScene, which can find just what is already registered. An explicit request is either
 * met or refused, with no fallback; without one, Boot is tried first and then build indices 0, 1
 * and 2.
 */
#include "scenes/SceneRegistry.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Core.h"

#include "scenes/BootScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/prefabs/PlayerCars.h"
#include "scenes/race/RaceScene.h"
#include "scenes/race/RaceScreenPreviews.h"
#include "scenes/race/RoadAndTraffic.h"

namespace scenes {

namespace {
// The sound clips the game requests by name (the window build synthesises their sound).
void RegisterClips() {
    if (auto list = engine::Resources::LoadJson("audio_clips")) engine::AudioClip::LoadCatalog(*list);
    engine::AudioMixerGroup::Get("PopUp");
}
}  // namespace

void RegisterAll() {
    RegisterClips();
    // The guard sits below the clips, so a repeated call loads the clip catalogue again but
    // registers the scenes once.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRoadAndTraffic();  // names the race layers before the template settings first load
    RegisterPlayerCarPrefabs();
    RegisterLoadingScene();
    RegisterRaceScene();
    RegisterBootScene();
    RegisterMenuScene();
    RegisterRaceScreenPreviews();
}

bool LoadFirstScene(const std::string& scene) {
    if (!scene.empty()) {
        // The length limit keeps std::stoi in range: "99999" is read as an index, while "100000"
        // is looked up as a name.
        bool numeric = scene.find_first_not_of("0123456789") == std::string::npos && scene.size() < 6;
        if (numeric && engine::SceneManager::HasScene(std::stoi(scene))) {
            engine::SceneManager::LoadSceneNow(std::stoi(scene));
            return true;
        }
        if (!numeric && engine::SceneManager::HasScene(scene)) {
            engine::SceneManager::LoadSceneNow(scene);
            return true;
        }
        engine::Log::Error("There is no scene \"{0}\"", scene);
        return false;
    }
    for (const char* name : {"Boot"})
        if (engine::SceneManager::HasScene(name)) {
            engine::SceneManager::LoadSceneNow(name);
            return true;
        }
    for (int index : {0, 1, 2})
        if (engine::SceneManager::HasScene(index)) {
            engine::SceneManager::LoadSceneNow(index);
            return true;
        }
    // Having no scenes counts as success, because no particular scene was asked for.
    engine::Log::Warning("No scene is registered; the game has nothing to show");
    return true;
}

}  // namespace scenes
