// What the garage sells: cars and upgrade levels. Each purchase is one unit: the cash taken, the car
// owned (or the level raised) and both on disk before any listener, cut scene or analytics event
// hears of it; a listener that fails cannot undo it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/menus/CarUpgrades.h"

enum class PurchaseResult { Bought, NotEnoughCash, AlreadyOwned, NoSuchCar, Maxed };
const char* ToString(PurchaseResult r);

class GarageStore {
public:
    // After a car was bought and saved, with its index.
    static inline engine::Event<int> OnCarPurchased;
    // After an upgrade level was bought and saved: car index, kind, new level.
    static inline engine::Event<int, UpgradeKind, int> OnUpgradeBought;
    // The analytics line of a purchase (currency sink): item type, item id, price. Replaceable so
    // that a failing analytics service can be shown to leave purchases whole.
    static inline std::function<void(const std::string&, const std::string&, int)> logPurchase;

    // Owned: bought, or free (a car priced 0 belongs to every player).
    static bool Owns(int index);
    // The price of car `index`, or -1 when there is no such car.
    static int CarPrice(int index);
    // Car `index` bought with cash: owned, counted, and made the garage car and the car to race.
    static PurchaseResult BuyCar(int index);
    // The next level of `kind` on car `carIndex`, for cash or (`free`) after a rewarded ad. Only an
    // owned car takes upgrades.
    static PurchaseResult BuyUpgrade(int carIndex, UpgradeKind kind, bool free = false);
    // Makes an owned car the one to race (saved at once); false and no change for any other index.
    static bool SelectCar(int index);

private:
    static void Announce(const std::function<void()>& fn);
};
