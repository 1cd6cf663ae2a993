#include "scenes/MenuStandIn.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "game/foundation/GameData.h"
#include "scenes/race/RaceLevels.h"

namespace scenes {

namespace {

constexpr int kMenuScene = 0;
constexpr int kLoadingScene = 2;
constexpr int kLastCareerLevel = 44;

class NextRaceStarter : public engine::Behaviour {
public:
    void Start() override {
        engine::Time::SetTimeScale(1);
        int next = std::clamp(engine::Prefs::GetInt("Complete"), 0, kLastCareerLevel);
        engine::Prefs::SetInt("SelectedLVL", next);
        GameData::SetObjectiveText(SelectedLevelObjectiveText());  // as the level map hands it over
        engine::Prefs::SetInt("gametype", 0);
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
