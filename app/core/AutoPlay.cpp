#include "app/core/AutoPlay.h"

#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleController.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/ConfirmationUI.h"
#include "game/menus/FuelUI.h"
#include "game/menus/GameModeButtonsUI.h"
#include "game/menus/GameType.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/LevelButtonsUI.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuTutorialManager.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PVPModeUI.h"
#include "game/menus/PlaySectionUI.h"
#include "game/menus/TopBarUI.h"
#include "game/menus/WallClock.h"
#include "game/menus/WarningUI.h"
#include "game/race/ButtonCheckTutorial.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/KX_TrafficCar.h"
#include "game/race/KX_TrafficPooling.h"
#include "game/race/LevelFailedUI.h"
#include "game/race/PVPFinishLine.h"
#include "game/race/PVPLooseUI.h"
#include "game/race/PVPWinUI.h"
#include "game/race/StartBoostUI.h"
#include "game/race/TheLevel.h"
#include "game/race/TutorialStep.h"
#include "game/race/TutorialSubStep.h"
#include "scenes/race/RaceLevels.h"
#include "scenes/race/RoadPrefabs.h"

namespace app {

namespace {

constexpr float kDt = 1.0f / 60.0f;
using scenes::kLaneX;
constexpr int kRaceScene = 1;
constexpr int kLoadingScene = 2;
constexpr int kMenuScene = 0;

// What the bot looks up in a race scene, kept while the scene lasts (the race controller's
// instance id tells a new scene from the old one); the end screens, which may come later, are
// looked for again twice a second while they are missing.
struct RaceLookups {
    int64_t raceId = 0;
    double lastSearch = -1;
    engine::Ref<KX_TrafficPooling> pool;
    engine::Ref<FinalResultsUI> results;
    engine::Ref<LevelFailedUI> failed;

    void Refresh() {
        auto* race = KX_GamePlayHandler::Instance();
        const int64_t id = race ? race->GetInstanceID() : 0;
        if (id != raceId) {
            raceId = id;
            pool = race ? KX_TrafficPooling::Instance() : nullptr;
            results = nullptr;
            failed = nullptr;
            lastSearch = -1;
        }
        const double now = engine::Time::unscaledTime();
        if (race && (!results || !failed) && (lastSearch < 0 || now - lastSearch >= 0.5)) {
            lastSearch = now;
            if (!results) results = engine::FindObjectOfType<FinalResultsUI>(true);
            if (!failed) failed = engine::FindObjectOfType<LevelFailedUI>(true);
        }
    }
};

// ---- driving --------------------------------------------------------------------------------------

// A traffic car as the driver sees it, relative to the player car.
struct Other {
    float x, ahead;  // lateral position, distance ahead (m) of the player's centre
    float speed;     // m/s along the road
    float halfLength, halfWidth;
};

struct Lane {
    float gap = 1e9f;      // free road ahead, bumper to bumper (m)
    float closing = 0;     // m/s the player closes on the car ahead
    float aheadX = 0;      // where the car ahead is across the road
    bool blocked = false;  // a car beside the player: no way into this lane now
    float passSide = 0;    // a car in the next lane to pass close to: its side (-1 left, +1 right)
};

constexpr float kHalfLength = 2.3f, kHalfWidth = 0.95f;  // of the player car, about

std::vector<Other> Traffic(KX_TrafficPooling* pool, engine::Vector3 p) {
    std::vector<Other> out;
    if (!pool) return out;
    for (auto& ref : pool->_trafficCars) {
        auto* t = ref.get();
        // A crashed car stays on the road as an obstacle.
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        const engine::Vector3 q = t->transform()->position();
        const float ahead = q.z - p.z;
        if (ahead < -30 || ahead > 160) continue;
        Other o{q.x, ahead, 0, 2.4f, 1.0f};
        if (auto* rb = t->rigid.get()) o.speed = rb->velocity.z;
        if (auto* body = t->bodyCollider.get()) {
            o.halfLength = std::fabs(body->size.value().z) * 0.5f;
            o.halfWidth = std::fabs(body->size.value().x) * 0.5f;
        }
        out.push_back(o);
    }
    return out;
}

// Where each lane is free for the player driving `v` m/s (the traffic is relative to the player).
std::array<Lane, 4> Lanes(const std::vector<Other>& traffic, float v) {
    std::array<Lane, 4> lanes;
    for (int i = 0; i < 4; ++i) {
        Lane& lane = lanes[static_cast<size_t>(i)];
        for (const Other& o : traffic) {
            // A car changing lanes counts in both.
            if (std::fabs(o.x - kLaneX[i]) > 1.5f + o.halfWidth * 0.5f) continue;
            const float front = o.ahead - o.halfLength - kHalfLength;  // bumper to bumper
            const float rear = o.ahead + o.halfLength + kHalfLength;
            if (front < 2.0f && rear > -3.0f) {
                lane.blocked = true;  // alongside
                continue;
            }
            if (front >= 2.0f && front < lane.gap) {
                lane.gap = front;
                lane.closing = v - o.speed;
                lane.aheadX = o.x;
            }
        }
    }
    return lanes;
}

// Seconds until the player would reach the car ahead in a lane (large when it is not closing).
float TimeTo(const Lane& lane) {
    if (lane.gap > 1e8f) return 100;
    return lane.closing > 0.5f ? lane.gap / lane.closing : 100;
}

int LaneOf(float x) {
    int lane = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(x - kLaneX[i]) < std::fabs(x - kLaneX[lane])) lane = i;
    return lane;
}

// The next close pass for a combo: a slower car with a free lane beside it that the player can be
// in before it draws level. `eta` is when the player's centre clears the car's front, which is when
// the pass counts.
struct Pass {
    int lane = -1;  // the lane beside the car
    float eta = 1e9f;
};

Pass NextPass(const std::vector<Other>& traffic, const std::array<Lane, 4>& lanes, float v, int current) {
    constexpr float kSecondsPerLane = 0.9f;
    Pass best;
    float bestCost = 1e9f;
    for (const Other& o : traffic) {
        const float closing = v - o.speed;
        const float front = o.ahead + o.halfLength, rear = o.ahead - o.halfLength;
        if (closing < 2.0f || front <= 0) continue;
        const int at = LaneOf(o.x);
        if (std::fabs(o.x - kLaneX[at]) > 0.8f) continue;  // changing lanes: no telling which side
        const float eta = front / closing;
        for (int side : {at - 1, at + 1}) {
            if (side < 0 || side > 3) continue;
            const int steps = std::abs(side - current);
            if (steps > 0 && rear / closing < kSecondsPerLane * static_cast<float>(steps)) continue;
            // Nothing slower in that lane before the car is passed, nor in a lane crossed on the way.
            bool free = true;
            for (int l = std::min(side, current); l <= std::max(side, current) && free; ++l) {
                const Lane& lane = lanes[static_cast<size_t>(l)];
                if (l != current && lane.blocked) free = false;
                if (lane.closing > 0 && lane.gap < (l == side ? front + 6.0f : lane.closing * 1.5f))
                    free = false;
            }
            if (!free) continue;
            const float cost = eta + 0.5f * static_cast<float>(steps);
            if (cost < bestCost) bestCost = cost, best = {side, eta};
        }
    }
    return best;
}

// Drives like a decent player: a brisk cruise rather than flat out through dense traffic, the lane
// with the most time before the car ahead (one lane at a time, never into a car alongside), close
// past slower cars so that they count as near misses, off the gas or on the brake only when the
// car ahead comes too fast and no lane is open.
// The driver's memory between frames: the lane it is heading for and how long to keep to it.
struct Driver {
    int lane = -1;
    float hold = 0;
};

void Drive(KX_PlayerHandler& car, KX_TrafficPooling* pool, Driver& driver) {
    auto* mc = engine::MobileControls::Current();
    // What the level asks for: near misses want lanes next to slower cars; distance a faster cruise.
    const TheLevel* level = nullptr;
    if (auto* race = KX_GamePlayHandler::Instance()) level = race->theLevel.get();
    const bool hunt = level && (level->nearMisses || level->closeCombo);
    // m/s: 130 km/h (above the scoring speeds, in time to react), 150 for distance
    float cruise = level && level->countDistance ? 42.0f : 36.0f;
    if (!mc) return;
    const engine::Vector3 p = car.transform()->position();
    auto* vc = car.carController.get();
    const float v = vc ? vc->speed() / 3.6f : 0;
    const std::vector<Other> traffic = Traffic(pool, p);
    const std::array<Lane, 4> lanes = Lanes(traffic, std::max(v, 1.0f));
    int current = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(p.x - kLaneX[i]) < std::fabs(p.x - kLaneX[current])) current = i;
    auto lane = [&](int i) -> const Lane& { return lanes[static_cast<size_t>(i)]; };

    // The lane to be in. A lane is worth its time before the car ahead (a lane beyond an open
    // neighbour counts a little), the middle lanes a little more (cars to pass on both sides).
    auto passable = [&](int i) {  // a slower car ahead in lane i to pass close by
        if (i < 0 || i > 3) return false;
        const Lane& l = lane(i);
        return l.gap > 3.0f && l.gap < 60.0f && l.closing > 3.0f;
    };
    auto worth = [&](int i) {
        float t = std::min(TimeTo(lane(i)), 8.0f);
        if (i == 1 || i == 2) t += 0.3f;
        if (hunt && TimeTo(lane(i)) > 2.0f) t += 1.2f * (passable(i - 1) + passable(i + 1));
        return t;
    };
    if (driver.lane < 0 || std::abs(driver.lane - current) > 1) driver.lane = current;
    int target = driver.lane;
    driver.hold = std::max(0.0f, driver.hold - 1.0f / 60.0f);
    // A lane change that meets a car alongside is called off.
    if (target != current && lane(target).blocked) target = current;
    if (driver.hold <= 0 || target == current) {
        target = current;
        const float here = worth(current);
        // Staying is worth a margin, less the sooner the car ahead comes.
        float best = here + (TimeTo(lane(current)) < 3.0f ? 0.2f : 1.0f);
        for (int i : {current - 1, current + 1}) {
            if (i < 0 || i > 3 || lane(i).blocked) continue;
            float t = worth(i);
            const int beyond = i + (i - current);
            if (beyond >= 0 && beyond <= 3 && !lane(beyond).blocked)
                t = std::max(t, std::min(worth(beyond), t + 2.0f) - 0.4f);
            if (t > best) {
                best = t;
                target = i;
            }
        }
        if (target != current) driver.hold = 1.2f;  // into the lane before the next choice
    }
    // Combos: the next close pass within the combo window sets the lane (unless the lane ahead is
    // about to close) and the speed (faster when the car would come too late).
    Pass pass;
    if (level && level->closeCombo) {
        pass = NextPass(traffic, lanes, std::max(v, 1.0f), current);
        if (pass.lane >= 0) {
            const int step = current + (pass.lane > current) - (pass.lane < current);
            if (step == current || (!lane(step).blocked && TimeTo(lane(step)) > 1.5f)) {
                if (step != current || TimeTo(lane(current)) > 1.5f) target = step;
            }
        }
        if (car.combo > 0 && pass.eta > 2.8f - car.comboTime) cruise = 50.0f;
    }
    driver.lane = target;

    // Near misses: passing a slower car in the next lane, ride the lane's edge on its side, close
    // enough for the car's side probe (two metres) and with a hand's width to spare.
    float offset = 0;
    if (target == current) {
        float nearest = 1e9f;
        for (const Other& o : traffic) {
            if (o.ahead < -3.0f || o.ahead > 15.0f || v - o.speed < 2.0f || o.ahead > nearest) continue;
            const float dx = o.x - kLaneX[target];
            if (std::fabs(std::fabs(dx) - 3.0f) > 0.7f) continue;  // not in a neighbouring lane
            nearest = o.ahead;
            const float reach = std::clamp(std::fabs(dx) - (o.halfWidth + kHalfWidth + 0.6f), 0.0f, 0.55f);
            offset = dx > 0 ? reach : -reach;
        }
    }

    // Speed: the cruise, less when the car ahead (in the lane left or the lane taken) comes so
    // fast that it takes more than gentle braking to match it.
    float need = 0;  // m/s^2 of braking to match the car ahead in time
    for (int i : {current, target}) {
        const Lane& l = lane(i);
        if (l.gap > 1e8f || l.closing <= 0) continue;
        // Leaving a lane: its car ahead counts until the player is clear of it.
        if (i != target && std::fabs(l.aheadX - p.x) > 2.1f) continue;
        need = std::max(need, l.closing * l.closing / (2.0f * std::max(l.gap - 6.0f, 0.5f)));
    }
    const bool brake = need > 3.5f;
    const bool gas = !brake && need < 1.5f && v < cruise;
    if (mc->gasButton) mc->gasButton->pressed = gas;
    if (mc->brakeButton) mc->brakeButton->pressed = brake;
    if (mc->nitroButton) mc->nitroButton->pressed = false;

    // Steering: towards the target line, damped by the sideways speed.
    float vx = 0;
    if (auto* rb = vc ? vc->rigid() : nullptr) vx = rb->velocity.x;
    const float dx = kLaneX[target] + offset - p.x - 0.6f * vx;
    if (mc->leftButton) mc->leftButton->pressed = dx < -0.2f;
    if (mc->rightButton) mc->rightButton->pressed = dx > 0.2f;
}

void ReleaseControls() {
    auto* mc = engine::MobileControls::Current();
    if (!mc) return;
    for (auto* b : {mc->gasButton.get(), mc->brakeButton.get(), mc->leftButton.get(), mc->rightButton.get(),
                    mc->nitroButton.get()})
        if (b) b->pressed = false;
}

// ---- end screens ----------------------------------------------------------------------------------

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
// covers on the car to race. Saving for the next car, only small levels (an eighth of its price at
// most) are bought on the way, so the savings grow. At most one purchase a visit; false when nothing
// was bought.
bool SpendLikeAPlayer(nlohmann::json& purchases, int racesRun) {
    KX_MainMenuHandler* garage = KX_MainMenuHandler::Instance();
    auto list = KX_PlayerCars::Instance();
    if (!garage || !list) return false;
    const int cash = KX_API::GetCurrency();
    int nextCarPrice = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (GarageStore::Owns(i)) continue;
        nextCarPrice = GarageStore::CarPrice(i);
        if (nextCarPrice > cash) break;  // the next car is not affordable yet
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
        const bool small = nextCarPrice < 0 || price <= nextCarPrice / 8;
        if (price >= 0 && price <= cash && small && (!best || price < bestPrice)) best = k, bestPrice = price;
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

// A tutorial race or the guided purchase is under way (the purchase's last word comes after the
// saved stage has moved on).
bool TutorialRunning() {
    if (UserData::TutorialComplete() < 3) return true;
    MainMenuFacade* root = MainMenuFacade::Instance();
    MainMenuTutorialManager* gate = root ? root->mainMenuTutorialManager.get() : nullptr;
    return gate && gate->carPurchaseTutorialStep && gate->carPurchaseTutorialStep->running();
}

// The tutorial, as a new player takes it: whatever a prompt on screen asks for, a moment after it
// shows: the prompt's own button, the control it names (pressed and let go), and in the guided
// purchase the garage's buy button.
struct TutorialDriver {
    double nextLookAt = 0;
    int presses = 0;

    // True while a tutorial prompt waits on screen.
    bool Step() {
        const double now = engine::Time::unscaledTime();
        if (now < nextLookAt) return false;
        nextLookAt = now + 0.4;  // a player reads before pressing
        for (ButtonCheckTutorial* check : engine::FindObjectsOfType<ButtonCheckTutorial>()) {
            if (check->isComplete() || !check->gameObject()->activeInHierarchy()) continue;
            for (auto& b : check->buttons)
                if (b && b->gameObject()->activeInHierarchy() && Tap(b.get())) {
                    ++presses;
                    return true;
                }
        }
        // The guided purchase waits for a car to be bought.
        if (MainMenuTutorialManager* gate = MainMenuFacade::Instance()
                                                ? MainMenuFacade::Instance()->mainMenuTutorialManager.get()
                                                : nullptr) {
            TutorialSubStep* wait = gate->waitForBuy.get();
            KX_MainMenuHandler* garage = KX_MainMenuHandler::Instance();
            if (wait && wait->gameObject()->activeInHierarchy() && garage &&
                Tap(garage->buyCarButton.get())) {
                ++presses;
                return true;
            }
        }
        return false;
    }
};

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
    bool duel = false;                    // duels: entered through the stake cards when the cash allows
    int duelsPaid = 0, feesPaid = 0;
    engine::Ref<MainMenuFacade> paidIn;  // the menu whose duel entry was counted
    bool duelPaidPending = false;        // the duel now loading was paid for

    // The duel entry as a player goes through it: the modes, the duel panel, the cheapest stake
    // card the cash covers, its confirmation; then the show runs. False when no card is affordable
    // (the bot then starts a career race, which the loading screen turns into an unpaid duel).
    bool DuelStep(MainMenuFacade& root) {
        if (root.duelStarting()) {
            if (paidIn.get() != &root) {
                paidIn = engine::Ref<MainMenuFacade>(&root);
                ++duelsPaid;
                feesPaid += GameData::EntryFeeAmount();
                duelPaidPending = true;
            }
            return true;
        }
        auto* panel = dynamic_cast<PVPModeUI*>(root.pVPModeUI.get());
        if (!panel) return false;
        PVPSingleButtonUI* pick = nullptr;
        for (auto& card : panel->cards)
            if (card && card->entryFeeAmount <= KX_API::GetCurrency() &&
                (!pick || card->entryFeeAmount < pick->entryFeeAmount))
                pick = card.get();
        if (!pick) return false;
        if (ConfirmationUI* confirm = root.confirmationUI.get();
            confirm && confirm->gameObject()->activeSelf()) {
            Tap(confirm->startButton.get());
            return true;
        }
        if (panel->active) {
            Tap(pick->bgButton.get());
            return true;
        }
        if (auto* modes = dynamic_cast<GameType*>(root.gameType.get()); modes && modes->active) {
            if (auto* row = modes->GetComponentInChildren<GameModeButtonsUI>()) Tap(row->pvpModeButton.get());
            return true;
        }
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name() == "Modes Button" && Tap(b)) return true;
        return false;
    }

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
        // The guided first purchase is the tutorial's: nothing else until it is done.
        if (TutorialRunning()) return;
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
        if (duel && DuelStep(*root)) return;
        if (!map->active) {
            // Back to the title first when the menu opened on another screen (the duel panel after a duel).
            if (mainMenu->Top() != mainMenu && root->topBarUI && Tap(root->topBarUI->backButton.get()))
                return;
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

// Presses what the end screen of a race offers as soon as it offers it, on the way back to the
// menu: Next after a win (the menu opens on the level map with the next level), home after a
// failure (the restart of a lost tutorial race). False while no such button can be pressed yet.
bool PressEndScreen(const RaceLookups& look) {
    if (auto* results = look.results.get())
        if (Tap(results->nextButton.get())) return true;
    if (auto* failed = look.failed.get()) {
        if (Tap(failed->homeButton.get())) return true;
        // A lost tutorial race has no way home: its restart runs it again.
        if (Tap(failed->restartButton.get())) return true;
    }
    return false;
}

// The duel's end screens: their continue (back to the menu, which starts the next race). The win's
// grows in first; a press while it is still small misses it.
bool PressDuelEnd() {
    auto* win = engine::FindObjectOfType<PVPWinUI>();
    if (win && win->continueButton && win->continueButton->transform()->localScale().x >= 0.99f &&
        Tap(win->continueButton.get()))
        return true;
    auto* loss = engine::FindObjectOfType<PVPLooseUI>();
    return loss && Tap(loss->continueButton.get());
}

// The duel's start pedal, while it waits for its first press.
void PressStartPedal() {
    auto* pedal = engine::FindObjectOfType<StartBoostUI>();
    if (pedal && pedal->raceButton) Tap(pedal->raceButton.get());
}

// What the races of the run are, as the menu would hand them over.
void ChooseMode(const std::string& mode, bool feePaid) {
    static const std::array<const char*, 4> kFreeModes = {"oneway", "twoway", "timeattack", "bomb"};
    GameData::SetSelectedGameMode(mode == "duel" ? GameData::GameMode::PVP : GameData::GameMode::CAREER);
    if (mode == "duel" && !feePaid) GameData::SetEntryFeeAmount(0);  // an unpaid duel wins no prize
    engine::Prefs::SetInt(SaveKeys::kGameType, 0);
    for (size_t i = 0; i < kFreeModes.size(); ++i)
        if (mode == kFreeModes[i]) {
            engine::Prefs::SetInt(SaveKeys::kGameType, 1);
            engine::Prefs::SetInt(SaveKeys::kSelectedModeIndex, static_cast<int>(i));
        }
}

// What the report says of a race that ended through the car's race end.
nlohmann::json RaceRecord(int race, KX_PlayerHandler* car, const KX_PlayerHandler::Scores& sums,
                          KX_PlayerHandler::LevelFailedReason reason, bool startedFromMenu) {
    auto* gp = KX_GamePlayHandler::Instance();
    nlohmann::json r = {{"race", race},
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
    return r;
}

}  // namespace

nlohmann::json AutoPlay(const Options& o) {
    auto& eng = engine::Engine::Current();
    // A new player's bot plays the tutorial first: its races are reported apart from the career's.
    const int tutorialAtStart = UserData::TutorialComplete();
    nlohmann::json tutorialRaces = nlohmann::json::array();
    TutorialDriver tutorial;
    MenuDriver menu;
    menu.careerLevels = CareerLevelCount();
    menu.duel = o.mode == "duel";
    const int fuelAtStart = engine::Prefs::GetInt(SaveKeys::kCurrentFuel, FuelUI::maxFuel);
    int menuStarts = 0;
    bool startedFromMenu = false;
    auto wallStart = std::chrono::steady_clock::now();
    nlohmann::json results = nlohmann::json::array();
    bool raceOver = false;
    double overAt = 0;
    int fallbacks = 0;
    RaceLookups look;
    Driver driver;

    engine::EventToken died =
        KX_PlayerHandler::OnPlayerDied.Add([&](KX_PlayerHandler* car, KX_PlayerHandler::Scores sums,
                                               KX_PlayerHandler::LevelFailedReason reason) {
            const int stage = UserData::TutorialComplete();
            if (stage == 0 || stage == 1) {
                tutorialRaces.push_back(RaceRecord(stage + 1, car, sums, reason, false));
                raceOver = true;
                overAt = engine::Time::unscaledTime();
                return;
            }
            results.push_back(
                RaceRecord(static_cast<int>(results.size()) + 1, car, sums, reason, startedFromMenu));
            menu.racesRun = static_cast<int>(results.size());
            startedFromMenu = false;
            raceOver = true;
            overAt = engine::Time::unscaledTime();
        });

    // A duel decided at its finish line ends without the car's race end.
    auto duelEnd = [&](bool won) {
        results.push_back({{"race", static_cast<int>(results.size()) + 1},
                           {"duel", won ? "won" : "lost"},
                           {"success", won},
                           {"gameSeconds", engine::Time::timeSinceLevelLoad()}});
        raceOver = true;
        overAt = engine::Time::unscaledTime();
    };
    engine::EventToken duelWon = PVPFinishLine::OnPlayerWon.Add([&] { duelEnd(true); });
    engine::EventToken duelLost = PVPFinishLine::OnPlayerLose.Add([&] { duelEnd(false); });

    // Half an hour of game a race at the most (the tutorial's two races too), then the run counts as
    // stalled: a free race lasts until the car crashes, which takes the bot a quarter of an hour at times.
    long long frameBudget = static_cast<long long>(o.races + (tutorialAtStart < 3 ? 2 : 0)) * 60LL * 60 * 30;
    long long frames = 0;
    bool stalled = false;
    int lastScene = -1;
    while (!engine::Application::quitRequested()) {
        if (static_cast<int>(results.size()) >= o.races && raceOver) break;
        if (++frames > frameBudget) {
            stalled = true;
            break;
        }
        const int scene = engine::SceneManager::GetActiveScene().buildIndex();
        // The menu hands over a career race; the loading screen is where the bot's choice goes in.
        if (scene != lastScene && scene == kLoadingScene) {
            ChooseMode(o.mode, menu.duelPaidPending);
            menu.duelPaidPending = false;
        }
        lastScene = scene;
        bool inRace = scene == kRaceScene;
        if (scene == kMenuScene && !raceOver) {
            menu.Step();
            if (menu.startPressed) {
                menu.startPressed = false;
                ++menuStarts;
                startedFromMenu = true;
            }
        }
        if (!raceOver && TutorialRunning()) tutorial.Step();
        auto* car = inRace ? KX_PlayerHandler::Instance() : nullptr;
        if (inRace) look.Refresh();
        if (car && !raceOver && !car->gameOver) Drive(*car, look.pool.get(), driver);
        if (inRace && o.mode == "duel" && !raceOver && frames % 30 == 0) PressStartPedal();
        if (raceOver) {
            ReleaseControls();
            // The end screen: its button as soon as it offers one; back to the menu only if none comes.
            bool tapped = inRace && (PressEndScreen(look) || PressDuelEnd());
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
    PVPFinishLine::OnPlayerWon.Remove(duelWon);
    PVPFinishLine::OnPlayerLose.Remove(duelLost);

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    int finished = 0;
    for (auto& r : results)
        finished += r.value("success", false) ? 1 : 0;
    return {{"racesRequested", o.races},
            {"mode", o.mode},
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
            {"duelEntries", {{"paid", menu.duelsPaid}, {"fees", menu.feesPaid}}},
            {"tutorial",
             {{"stageAtStart", tutorialAtStart},
              {"stage", UserData::TutorialComplete()},
              {"races", tutorialRaces},
              {"promptsAnswered", tutorial.presses}}},
            {"stalled", stalled},
            {"fallbackReloads", fallbacks}};
}

}  // namespace app
