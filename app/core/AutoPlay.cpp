#include "app/core/AutoPlay.h"

#include <chrono>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/SaveKeys.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/KX_TrafficCar.h"
#include "game/race/KX_TrafficPooling.h"
#include "game/race/LevelFailedUI.h"
#include "scenes/race/RaceLevels.h"
#include "scenes/race/RoadPrefabs.h"

namespace app {

namespace {

constexpr float kDt = 1.0f / 60.0f;
using scenes::kLaneX;
constexpr int kRaceScene = 1;

// Distance to the nearest traffic car ahead in a lane (metres), or a large number.
float GapAhead(float laneX, engine::Vector3 car) {
    float best = 1e9f;
    auto* pool = KX_TrafficPooling::Instance();
    if (!pool) return best;
    for (auto& ref : pool->_trafficCars) {
        auto* t = ref.get();
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        engine::Vector3 p = t->transform()->position();
        float ahead = p.z - car.z;
        if (ahead < -4.0f || std::fabs(p.x - laneX) > 1.4f) continue;
        best = std::min(best, std::max(ahead, 0.0f));
    }
    return best;
}

void Steer(KX_PlayerHandler& car) {
    auto* mc = engine::MobileControls::Current();
    if (!mc) return;
    engine::Vector3 p = car.transform()->position();
    int current = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(p.x - kLaneX[i]) < std::fabs(p.x - kLaneX[current])) current = i;
    int target = current;
    if (GapAhead(kLaneX[current], p) < 45.0f) {
        float bestGap = -1;
        for (int i : {current - 1, current + 1, current - 2, current + 2}) {
            if (i < 0 || i > 3) continue;
            float g = GapAhead(kLaneX[i], p);
            if (g > bestGap + 5.0f) {
                bestGap = g;
                target = i;
            }
        }
        if (target != current) target = current + (target > current ? 1 : -1);
    }
    float dx = kLaneX[target] - p.x;
    if (mc->gasButton) mc->gasButton->pressed = true;
    if (mc->leftButton) mc->leftButton->pressed = dx < -0.35f;
    if (mc->rightButton) mc->rightButton->pressed = dx > 0.35f;
}

bool Tap(engine::Button* b) {
    if (!b || !b->gameObject()->activeInHierarchy()) return false;
    return engine::EventSystem::Get().Click(b->gameObject());
}

}  // namespace

nlohmann::json AutoPlay(const Options& o) {
    auto& eng = engine::Engine::Current();
    auto wallStart = std::chrono::steady_clock::now();
    nlohmann::json results = nlohmann::json::array();
    bool raceOver = false;
    double overAt = 0;
    int fallbacks = 0;

    engine::EventToken died =
        KX_PlayerHandler::OnPlayerDied.Add([&](KX_PlayerHandler* car, KX_PlayerHandler::Scores sums,
                                               KX_PlayerHandler::LevelFailedReason reason) {
            auto* gp = KX_GamePlayHandler::Instance();
            nlohmann::json r = {{"race", static_cast<int>(results.size()) + 1},
                                {"success", car && !car->hasFailed},
                                {"cash", static_cast<long long>(sums[0]) + sums[1] + sums[2] + sums[3]},
                                {"sums", {sums[0], sums[1], sums[2], sums[3]}},
                                {"level", engine::Prefs::GetInt(SaveKeys::kSelectedLevel)},
                                {"career", gp && gp->isCareer},
                                {"gameSeconds", engine::Time::timeSinceLevelLoad()}};
            if (car) {
                r["distanceKm"] = car->distance;
                r["score"] = static_cast<int>(car->score);
                r["nearMisses"] = car->nearMisses;
                if (car->hasFailed)
                    r["reason"] = reason == KX_PlayerHandler::LevelFailedReason::TIMEOUT   ? "TIMEOUT"
                                  : reason == KX_PlayerHandler::LevelFailedReason::PVPLOSE ? "PVPLOSE"
                                                                                           : "CRASHED";
            }
            results.push_back(r);
            raceOver = true;
            overAt = engine::Time::unscaledTime();
        });

    const int careerLevels = CareerLevelCount();
    // Ten minutes of game a race at the most, then the run counts as stalled.
    long long frameBudget = static_cast<long long>(o.races) * 60LL * 60 * 10;
    long long frames = 0;
    bool stalled = false;
    while (!engine::Application::quitRequested()) {
        if (static_cast<int>(results.size()) >= o.races && raceOver) break;
        if (++frames > frameBudget) {
            stalled = true;
            break;
        }
        bool inRace = engine::SceneManager::GetActiveScene().buildIndex() == kRaceScene;
        auto* car = inRace ? KX_PlayerHandler::Instance() : nullptr;
        if (car && !raceOver && !car->gameOver) Steer(*car);
        if (raceOver && engine::Time::unscaledTime() - overAt > 6.5) {
            // The end screen is up: on to the next race, the next level once one is cleared.
            auto* results_ = engine::FindObjectOfType<FinalResultsUI>();
            auto* failed = engine::FindObjectOfType<LevelFailedUI>();
            engine::Prefs::SetInt(SaveKeys::kSelectedLevel,
                                  KX_GamePlayHandler::NextCareerLevel(careerLevels));
            bool tapped = (results_ && Tap(results_->playAgainButton.get())) ||
                          (failed && Tap(failed->restartButton.get()));
            if (!tapped && engine::Time::unscaledTime() - overAt > 30.0) {
                ++fallbacks;
                engine::Time::SetTimeScale(1);
                engine::SceneManager::LoadScene(kRaceScene);
                tapped = true;
            }
            if (tapped) raceOver = false;
        }
        eng.Step(kDt);
    }
    KX_PlayerHandler::OnPlayerDied.Remove(died);

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    int finished = 0;
    for (auto& r : results)
        finished += r.value("success", false) ? 1 : 0;
    return {{"racesRequested", o.races},
            {"racesRun", static_cast<int>(results.size())},
            {"racesWon", finished},
            {"results", results},
            {"wallet",
             {{"cash", engine::Prefs::GetInt(SaveKeys::kCurrency)},
              {"gold", engine::Prefs::GetInt(SaveKeys::kGold)}}},
            {"clearedLevels", engine::Prefs::GetInt(SaveKeys::kComplete)},
            {"experience", engine::Prefs::GetInt(SaveKeys::kExperience)},
            {"framesSimulated", engine::Time::frameCount()},
            {"gameSeconds", engine::Time::time()},
            {"wallSeconds", wall},
            {"seed", o.seed.value_or(0)},
            {"stalled", stalled},
            {"fallbackReloads", fallbacks}};
}

}  // namespace app
