/*
 * Sells cars and upgrade levels for cash and sets the car to race. A purchase first checks the
 * car, its ownership and the price, then hands KX_API::Purchase the price with a callback that
 * writes what was bought. Only when that call reports payment do the analytics line and the event
 * follow, both through Announce; a refusal returns its PurchaseResult before that point.
 */
#include "game/menus/GarageStore.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SaveKeys.h"

const char* ToString(PurchaseResult r) {
    switch (r) {
        case PurchaseResult::Bought:
            return "bought";
        case PurchaseResult::NotEnoughCash:
            return "not enough cash";
        case PurchaseResult::AlreadyOwned:
            return "already owned";
        case PurchaseResult::NoSuchCar:
            return "no such car";
        case PurchaseResult::Maxed:
            return "at the top level";
    }
    return "?";
}

int GarageStore::CarPrice(int index) {
    auto list = KX_PlayerCars::Instance();
    // -1 keeps a missing car apart from a free one, whose price is 0; Owns relies on that
    // difference.
    if (!list || !list->IsValidIndex(index)) return -1;
    return list->cars[index].price;
}

bool GarageStore::Owns(int index) {
    const int price = CarPrice(index);
    // A price of -1 fails both halves, so an index outside the list is never owned. The saved
    // ownership is asked only for cars with a price above 0.
    return price == 0 || (price > 0 && KX_API::OwnedVehicle(index));
}

// Runs one notification and swallows whatever it throws. The analytics line and the event get
// separate calls, so a failure in the first does not keep the second from being raised.
void GarageStore::Announce(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::Error("A purchase listener failed ({0}); the purchase stands", e.what());
    } catch (...) {
        engine::Log::Error("A purchase listener failed; the purchase stands");
    }
}

PurchaseResult GarageStore::BuyCar(int index) {
    auto list = KX_PlayerCars::Instance();
    // GetCar has to accept the index before cars[index] is read. A listed car without a prefab is
    // refused too, so no cash is taken for a car that cannot be spawned.
    if (!list || !list->GetCar(index, "Car purchase") || list->cars[index].playerCar.empty())
        return PurchaseResult::NoSuchCar;
    // Free cars count as owned here, so they never reach the payment or raise the count of
    // unlocked cars.
    if (Owns(index)) {
        engine::Log::Error("Car {0} is already owned; nothing is bought", index);
        return PurchaseResult::AlreadyOwned;
    }
    const int price = list->cars[index].price;
    const bool paid = KX_API::Purchase(price, [index] {
        KX_API::UnlockVehice(index);
        engine::Prefs::SetInt(SaveKeys::kUnlockedCars, engine::Prefs::GetInt(SaveKeys::kUnlockedCars, 0) + 1);
        GameData::SetGarageSelectedPlayerCarIndex(index);
        GameData::SetSelectedPlayerCarIndex(index);
    });
    if (!paid) return PurchaseResult::NotEnoughCash;
    engine::Log::Info("Bought car {0} \"{1}\" for {2}", index, list->cars[index].vehicleName, price);

    const std::string id = "carindex" + std::to_string(index);
    Announce([&] {
        if (logPurchase)
            logPurchase(list->cars[index].vehicleName, id, price);
        else
            engine::GameAnalytics::LogResource(engine::ResourceFlow::Sink, "cash", price,
                                               list->cars[index].vehicleName, id);
    });
    Announce([&] { OnCarPurchased.Invoke(index); });
    return PurchaseResult::Bought;
}

PurchaseResult GarageStore::BuyUpgrade(int carIndex, UpgradeKind kind, bool free) {
    const std::string root = CarUpgrades::KeyRoot(carIndex);
    if (root.empty()) return PurchaseResult::NoSuchCar;
    if (!Owns(carIndex)) {
        engine::Log::Warning("Car {0} is not owned; it takes no upgrades", carIndex);
        return PurchaseResult::NoSuchCar;
    }
    const int level = CarUpgrades::SavedLevel(root, kind);
    // The price belongs to the step up from the saved level: at level 2 it is the price of level
    // 3, the callback stores 3, and the analytics id and the event both carry 3. A negative price
    // means there is no further level.
    const int price = CarUpgrades::Price(kind, level);
    if (price < 0) {
        engine::Log::Info("Upgrade already at max level.");
        return PurchaseResult::Maxed;
    }
    const bool paid =
        KX_API::Purchase(free ? 0 : price, [&] { CarUpgrades::SaveLevel(root, kind, level + 1); });
    if (!paid) {
        engine::Log::Info("Not enough currency to upgrade.");
        return PurchaseResult::NotEnoughCash;
    }
    const std::string id = std::string(CarUpgrades::Name(kind)) + " " + std::to_string(level + 1);
    // An upgrade paid by an ad takes the same Purchase path at price 0, but no cash left the
    // wallet, so no cash sink is logged. The event is still raised.
    if (!free)
        Announce([&] {
            if (logPurchase)
                logPurchase("upgrade", id, price);
            else
                engine::GameAnalytics::LogResource(engine::ResourceFlow::Sink, "cash", price, "upgrade", id);
        });
    Announce([&] { OnUpgradeBought.Invoke(carIndex, kind, level + 1); });
    return PurchaseResult::Bought;
}

bool GarageStore::SelectCar(int index) {
    if (!Owns(index)) {
        engine::Log::Warning("Car {0} is not owned; the car to race stays {1}", index,
                             GameData::SelectedPlayerCarIndex());
        return false;
    }
    GameData::SetSelectedPlayerCarIndex(index);
    GameData::SetGarageSelectedPlayerCarIndex(index);
    engine::Prefs::Save();
    return true;
}
