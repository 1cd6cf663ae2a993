// The race scene with its screens, for the tests of the race flow: the scene as the game builds it,
// a stand-in menu scene (build index 0), pointer clicks through the UI event system and real-time
// runs of the frame loop.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Core.h"
#include "engine/ui/EventSystem.h"
#include "game/race/GameSceneFacade.h"
#include "scenes/race/RaceScene.h"
#include "scenes/race/RaceUI.h"
#include "tests/game/race/RaceTestRig.h"

namespace flowtest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kMenuScene = 0;

// The race scene builder plus its screens (added here only while the builder does not make them).
inline void BuildRaceWithScreens(engine::Scene& scene) {
    BuildRaceScene(scene);
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (root->GetComponentInChildren<GameSceneFacade>(true)) return;
    BuildRaceUI(scene);
}

class FlowTest : public race_test::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        RegisterRaceScene();
        engine::SceneManager::RegisterScene(kRaceSceneIndex, kRaceSceneName, BuildRaceWithScreens);
        // Like the real menu, the stand-in runs time and sound again.
        if (!engine::SceneManager::HasScene(kMenuScene))
            engine::SceneManager::RegisterScene(kMenuScene, "Menu", [](engine::Scene&) {
                engine::Time::SetTimeScale(1);
                engine::AudioListener::SetPause(false);
            });
        if (auto clips = engine::Resources::LoadJson("audio_clips")) engine::AudioClip::LoadCatalog(*clips);
    }

    // A career race of level `level` (not yet cleared) with the tutorial index given.
    void LoadCareerRace(int level, int tutorialIndex = 3) {
        engine::Prefs::SetInt("gametype", 0);
        engine::Prefs::SetInt("SelectedLVL", level);
        engine::Prefs::SetInt("Complete", level);
        UserData::SetTutorialComplete(tutorialIndex);
        GameData::SetSelectedPlayerCarIndex(0);
        engine::SceneManager::LoadSceneNow(kRaceSceneIndex);
        Frames(1);  // the scene root's first run spawns the car
    }

    // A press and release on the widget, handled in the next frame.
    void Click(engine::GameObject* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(engine::EventSystem::Get().Click(widget)) << widget->name();
        Frames(1);
    }
    void Press(engine::GameObject* widget) {
        ASSERT_TRUE(engine::EventSystem::Get().Press(widget)) << widget->name();
        Frames(1);
    }
    void Release(engine::GameObject* widget) {
        ASSERT_TRUE(engine::EventSystem::Get().Release(widget)) << widget->name();
        Frames(1);
    }

    // Frames of kFrame until `pred` holds; false when `maxRealSeconds` passed first.
    bool RunUntil(const std::function<bool()>& pred, float maxRealSeconds) {
        return engine->RunUntil(pred, maxRealSeconds, kFrame);
    }

    // A named object of the loaded scenes (active ones only), or null.

    static int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex(); }
    static GameSceneFacade* Root() { return GameSceneFacade::Instance(); }
    // The race root's instance id (0 when there is none): a reloaded scene's root may sit at the
    // old one's address, never under its id.
    static int64_t RootId() { return Root() ? Root()->GetInstanceID() : 0; }
};

// The race scene's screens alone: no race controller, no car spawned, no road.
class FlowScreensTest : public FlowTest {
protected:
    static constexpr int kScreensScene = 91;

    void SetUp() override {
        FlowTest::SetUp();
        engine::SceneManager::RegisterScene(kScreensScene, "FlowScreens",
                                            [](engine::Scene& s) { BuildRaceUI(s); });
    }
    void LoadScreens() {
        engine::SceneManager::LoadSceneNow(kScreensScene);
        Frames(1);
    }
};

}  // namespace flowtest
