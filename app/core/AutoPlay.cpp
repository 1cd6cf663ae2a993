#include "app/core/AutoPlay.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/FuelUI.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/LevelButtonsUI.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PlaySectionUI.h"
#include "game/menus/WallClock.h"
#include "game/menus/WarningUI.h"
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
constexpr int kMenuScene = 0;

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

// The display name of car `index` ("car 3" when the list has no such car).
std::string CarName(int index) {
    auto list = KX_PlayerCars::Instance();
    if (list && list->IsValidIndex(index)) return list->cars[index].vehicleName;
    return "car " + std::to_string(index);
}

// The car list index of a spawned player car, from its object's name; -1 when none matches.
int CarIndexOf(const KX_PlayerHandler& car) {
    auto list = KX_PlayerCars::Instance();
    if (!list) return -1;
    const std::string name = car.transform()->root()->gameObject()->name();
    for (int i = 0; i < list->count(); ++i)
        if (!list->cars[i].playerCar.empty() && list->cars[i].playerCar.name + "(Clone)" == name) return i;
    return -1;
}

// One visit to the garage between races, as a player spends: the next car in the list once the
// wallet covers it (it becomes the car to race), otherwise the cheapest upgrade level the wallet
// covers on the car to race. At most one purchase a visit; false when nothing was bought.
bool SpendLikeAPlayer(nlohmann::json& purchases, int racesRun) {
    KX_MainMenuHandler* garage = KX_MainMenuHandler::Instance();
    auto list = KX_PlayerCars::Instance();
    if (!garage || !list) return false;
    const int cash = KX_API::GetCurrency();
    for (int i = 0; i < list->count(); ++i) {
        if (GarageStore::Owns(i)) continue;
        if (GarageStore::CarPrice(i) > cash) break;  // the next car is not affordable yet
        garage->SelectCarIndexAsync(i);
        if (garage->BuyCar() != PurchaseResult::Bought) return false;
        purchases.push_back({{"afterRace", racesRun},
                             {"item", "car"},
                             {"car", CarName(i)},
                             {"price", GarageStore::CarPrice(i)},
                             {"cashLeft", KX_API::GetCurrency()}});
        return true;
    }
    const int car = GameData::SelectedPlayerCarIndex();
    std::optional<UpgradeKind> best;
    int bestPrice = 0;
    for (UpgradeKind k : CarUpgrades::kAll) {
        const int price = CarUpgrades::Price(k, CarUpgrades::SavedLevel(car, k));
        if (price >= 0 && price <= cash && (!best || price < bestPrice)) best = k, bestPrice = price;
    }
    if (!best) return false;
    garage->SelectCarIndexAsync(car);
    if (garage->BuyUpgrade(*best) != PurchaseResult::Bought) return false;
    purchases.push_back({{"afterRace", racesRun},
                         {"item", CarUpgrades::Name(*best)},
                         {"level", CarUpgrades::SavedLevel(car, *best)},
                         {"car", CarName(car)},
                         {"price", bestPrice},
                         {"cashLeft", KX_API::GetCurrency()}});
    return true;
}

// What the bot does in the menu, as a player would: open the level map, press the next level,
// press start (and race anyway on a hard level). Without fuel it puts the game away until the next
// unit is due (the simulated wall clock moves on) and comes back.
struct MenuDriver {
    int careerLevels = 0;
    double nextActionAt = 0;
    bool startPressed = false;  // the current career start came from the start button
    int fuelWaits = 0;
    double fuelWaitedSeconds = 0;
    engine::Ref<MainMenuFacade> counted;  // the menu whose career start was counted
    nlohmann::json purchases = nlohmann::json::array();
    int racesRun = 0;
    engine::Ref<MainMenuFacade> shopped;  // the menu visit that already went to the garage

    void Step() {
        const double now = engine::Time::unscaledTime();
        if (now < nextActionAt) return;
        nextActionAt = now + 0.3;  // a player's pace between presses
        MainMenuFacade* root = MainMenuFacade::Instance();
        if (root && root->careerStarting() && counted.get() != root) {
            counted = engine::Ref<MainMenuFacade>(root);
            startPressed = true;
        }
        if (!root || root->careerStarting()) return;
        MainMenuUI* mainMenu = root->mainMenuUI.get();
        LevelSelection* map = root->levelSelection.get();
        LevelButtonsUI* buttons = root->levelButtonsUI.get();
        if (!mainMenu || !map || !buttons) return;
        if (shopped.get() != root) {
            shopped = engine::Ref<MainMenuFacade>(root);
            SpendLikeAPlayer(purchases, racesRun);
        }
        if (auto* warning = engine::FindObjectOfType<WarningUI>();
            warning && warning->gameObject()->activeSelf()) {
            Tap(warning->yesButton.get());
            return;
        }
        if (!map->active) {
            Tap(mainMenu->startButton.get());
            return;
        }
        const int target = KX_GamePlayHandler::NextCareerLevel(careerLevels);
        if (buttons->selectedIndex != target) {
            if (target >= 0 && target < static_cast<int>(buttons->levelSingleButtonUIs.size()))
                if (auto& b = buttons->levelSingleButtonUIs[target]) Tap(b->button.get());
            return;
        }
        FuelUI* fuel = root->fuelUI.get();
        if (fuel && !fuel->CanConsume()) {
            // Out of fuel: away until the next unit, then back.
            double wait = fuel->SecondsToNextFuel().value_or(fuel->refillTimeInSeconds) + 1.0;
            if (!WallClock::simulated()) return;
            ++fuelWaits;
            fuelWaitedSeconds += wait;
            engine::Application::SetPaused(true);
            WallClock::Advance(wait);
            engine::Application::SetPaused(false);
            return;
        }
        auto* play = engine::FindObjectOfType<PlaySectionUI>();
        if (play) Tap(play->startButton.get());
    }
};

}  // namespace

nlohmann::json AutoPlay(const Options& o) {
    auto& eng = engine::Engine::Current();
    // The tutorial races are not the bot's to play yet: it starts past them.
    const bool tutorialMarked = UserData::TutorialComplete() < 3;
    if (tutorialMarked) UserData::SetTutorialComplete(3);
    MenuDriver menu;
    menu.careerLevels = CareerLevelCount();
    const int fuelAtStart = engine::Prefs::GetInt(SaveKeys::kCurrentFuel, FuelUI::maxFuel);
    int menuStarts = 0;
    bool startedFromMenu = false;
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
                                {"startedFromMenu", startedFromMenu},
                                {"car", car ? CarName(CarIndexOf(*car)) : ""},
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
            menu.racesRun = static_cast<int>(results.size());
            startedFromMenu = false;
            raceOver = true;
            overAt = engine::Time::unscaledTime();
        });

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
        const int scene = engine::SceneManager::GetActiveScene().buildIndex();
        bool inRace = scene == kRaceScene;
        if (scene == kMenuScene && !raceOver) {
            menu.Step();
            if (menu.startPressed) {
                menu.startPressed = false;
                ++menuStarts;
                startedFromMenu = true;
            }
        }
        auto* car = inRace ? KX_PlayerHandler::Instance() : nullptr;
        if (car && !raceOver && !car->gameOver) Steer(*car);
        if (raceOver && inRace && engine::Time::unscaledTime() - overAt > 6.5) {
            // The end screen is up: Next after a win (back to the map), home after a loss.
            auto* won = engine::FindObjectOfType<FinalResultsUI>();
            auto* failed = engine::FindObjectOfType<LevelFailedUI>();
            bool tapped = (won && Tap(won->nextButton.get())) || (failed && Tap(failed->homeButton.get()));
            if (!tapped && engine::Time::unscaledTime() - overAt > 30.0) {
                ++fallbacks;
                engine::Time::SetTimeScale(1);
                engine::SceneManager::LoadScene(kMenuScene);
                tapped = true;
            }
            if (tapped) raceOver = false;
        }
        if (raceOver && !inRace) raceOver = false;  // left the race some other way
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
            {"wallSecondsPerRace", results.empty() ? 0.0 : wall / static_cast<double>(results.size())},
            {"racesStartedFromMenu", menuStarts},
            {"fuel",
             {{"atStart", fuelAtStart},
              {"spent", menuStarts},
              {"left", engine::Prefs::GetInt(SaveKeys::kCurrentFuel, FuelUI::maxFuel)},
              {"waits", menu.fuelWaits},
              {"secondsWaited", menu.fuelWaitedSeconds}}},
            {"purchases", menu.purchases},
            {"tutorialMarkedDone", tutorialMarked},
            {"stalled", stalled},
            {"fallbackReloads", fallbacks}};
}

}  // namespace app
