/*
 * Fills the menu's build index with a scene holding a single component that prepares the next race
 * as soon as it starts. It stores the level, the objective text and the game type, saves them, and
 * then loads the loading screen.
 */
#include "scenes/MenuStandIn.h"

#include "engine/core/Core.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SaveKeys.h"
#include "game/race/KX_GamePlayHandler.h"
#include "scenes/race/RaceLevels.h"

namespace scenes {

namespace {

constexpr int kMenuScene = 0;
constexpr int kLoadingScene = 2;

class NextRaceStarter : public engine::Behaviour {
public:
    void Start() override {
        // The time scale is global, so a pause left by the previous scene would otherwise carry on
        // here.
        engine::Time::SetTimeScale(1);
        engine::Prefs::SetInt(SaveKeys::kSelectedLevel,
                              KX_GamePlayHandler::NextCareerLevel(CareerLevelCount()));
        GameData::SetObjectiveText(SelectedLevelObjectiveText());  // as the level map hands it over
        engine::Prefs::SetInt(SaveKeys::kGameType, 0);
        engine::Prefs::Save();
        engine::SceneManager::LoadScene(kLoadingScene);
    }
};

}  // namespace

void RegisterMenuStandIn() {
    if (engine::SceneManager::HasScene(kMenuScene)) return;  // the real menu is there
    engine::SceneManager::RegisterScene(kMenuScene, "MainMenu", [](engine::Scene&) {
        engine::GameObject::Create("NextRace")->AddComponent<NextRaceStarter>();
    });
}

}  // namespace scenes
