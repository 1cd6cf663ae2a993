/*
 * Registers four scenes that build an ordinary race and then end it by themselves. Each overwrites
 * the saved level, game mode and tutorial state before calling BuildRaceScene, because the builder
 * already reads the saved level index. An added component then waits for the race to start and
 * ends it the way its table row says.
 */
#include "scenes/race/RaceScreenPreviews.h"

#include <string>

#include "engine/core/Core.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "scenes/race/RaceScene.h"

namespace {

using Reason = KX_PlayerHandler::LevelFailedReason;

constexpr int kNearMissLevel = 1;

struct Preview {
    int buildIndex;
    const char* name;
    int tutorialIndex;
    bool fails;
    Reason reason;
};

// `reason` counts only where `fails` is true; the CRASHED in the two winning rows is a filler.
constexpr Preview kPreviews[] = {
    {101, "RaceResultsPreview", 3, false, Reason::CRASHED},
    {102, "RaceTutorialResultsPreview", 1, false, Reason::CRASHED},
    {103, "RaceCrashPreview", 3, true, Reason::CRASHED},
    {104, "RaceTimeOutPreview", 3, true, Reason::TIMEOUT},
};

// Ends the race a second after it started, the way the preview names.
class EndRaceSoon : public engine::Behaviour {
public:
    bool fails = false;
    Reason reason = Reason::CRASHED;

    void Update() override {
        KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
        // Time is not counted until the race has started and has a player car, so loading and the
        // start sequence do not use up the second.
        if (done_ || !race || !race->gameStarted || !race->playerCar) return;
        since_ += engine::Time::deltaTime();
        if (since_ < 1.0f) return;
        // Set before the race is ended, so later frames cannot end it again.
        done_ = true;
        if (fails)
            race->playerCar->GameFailed(reason);
        else
            race->playerCar->GameOver().Forget();
    }

private:
    float since_ = 0;
    bool done_ = false;
};

}  // namespace

void RegisterRaceScreenPreviews() {
    for (const Preview& p : kPreviews) {
        // The row is captured by copy because the builder runs later, when the scene is loaded.
        engine::SceneManager::RegisterScene(p.buildIndex, p.name, [p](engine::Scene& scene) {
            engine::Prefs::SetInt(SaveKeys::kGameType, 0);
            engine::Prefs::SetInt(SaveKeys::kSelectedLevel, kNearMissLevel);
            engine::Prefs::SetInt(SaveKeys::kComplete, kNearMissLevel);
            UserData::SetTutorialComplete(p.tutorialIndex);
            UserData::SetTryNow(false);
            GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
            BuildRaceScene(scene);
            auto* end = engine::GameObject::Create("EndRaceSoon")->AddComponent<EndRaceSoon>();
            // Set after the component is added but before its first Update reads them.
            end->fails = p.fails;
            end->reason = p.reason;
        });
    }
}
