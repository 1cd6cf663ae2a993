/*
 * Reads and writes balances, ownership marks and scores straight through the preference store,
 * with no copy held in memory. Each balance change stores the new value first and then raises its
 * event, so listeners that read the balance see the result. Ownership calls turn a car index into
 * a key through the loaded car list, so they depend on that list being there.
 */
#include "game/foundation/KX_API.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SaveKeys.h"

namespace {

// The ownership key of a car, or empty (logged) when the index or the entry has no car.
std::string OwnershipKey(int index, const char* user) {
    auto list = KX_PlayerCars::Instance();
    if (!list) {
        engine::Log::Error("{0}: the car list is not loaded", user);
        return {};
    }
    const auto* car = list->GetCar(index, user);
    if (!car) return {};
    if (car->playerCar.empty()) {
        engine::Log::Error("{0}: car {1} has no car template", user, index);
        return {};
    }
    // The key comes from the template name, not the index, so reordering the list keeps ownership;
    // renaming a template loses it.
    return car->playerCar.name + KX_API::kOwnedSuffix;
}

}  // namespace

int KX_API::GetCurrency() {
    return engine::Prefs::GetInt(kCurrencyKey, 0);
}
int KX_API::GetGold() {
    return engine::Prefs::GetInt(kGoldKey, 0);
}

void KX_API::AddCurrency(int add) {
    engine::Prefs::SetInt(kCurrencyKey, engine::Mathf::SaturatingAdd(GetCurrency(), add));
    OnPlayerCoinsChanged.Invoke();
}

bool KX_API::ConsumeCurrency(int consume) {
    if (consume < 0) {
        engine::Log::Error("Cash spend of a negative amount ({0}) refused", consume);
        return false;
    }
    int balance = GetCurrency();
    // A balance equal to the amount is enough and leaves 0.
    if (balance < consume) return false;
    engine::Prefs::SetInt(kCurrencyKey, balance - consume);
    OnPlayerCoinsChanged.Invoke();
    return true;
}

bool KX_API::Purchase(int price, const std::function<void()>& store) {
    if (price < 0) {
        engine::Log::Error("Purchase at a negative price ({0}) refused", price);
        return false;
    }
    const int balance = GetCurrency();
    if (balance < price) return false;
    engine::Prefs::SetInt(kCurrencyKey, balance - price);
    // Runs after the price is taken, so the callback already sees the reduced balance: 500 with a
    // price of 300 reads as 200. It must come before the save to be part of the same commit.
    if (store) store();
    engine::Prefs::Save();
    OnPlayerCoinsChanged.Invoke();
    return true;
}

void KX_API::AddGold(int add) {
    engine::Prefs::SetInt(kGoldKey, engine::Mathf::SaturatingAdd(GetGold(), add));
    OnPlayerGoldChanged.Invoke();
}

void KX_API::ConsumeGold(int consume) {
    if (consume < 0) {
        engine::Log::Error("Gold spend of a negative amount ({0}) refused", consume);
        return;
    }
    // Negating is safe from overflow because negative amounts were refused above.
    engine::Prefs::SetInt(kGoldKey, engine::Mathf::SaturatingAdd(GetGold(), -consume));
    OnPlayerGoldChanged.Invoke();
}

void KX_API::UnlockVehice(int index) {
    auto key = OwnershipKey(index, "Car unlock");
    if (!key.empty()) engine::Prefs::SetInt(key, 1);
}

bool KX_API::OwnedVehicle(int index) {
    auto key = OwnershipKey(index, "Car ownership");
    // Ownership is the presence of the key; its value is not looked at, so storing 0 would still
    // count as owned.
    return !key.empty() && engine::Prefs::HasKey(key);
}

std::array<int, 4> KX_API::GetHighScores() {
    std::array<int, 4> scores{};
    for (size_t i = 0; i < scores.size(); ++i)
        scores[i] = engine::Prefs::GetInt(SaveKeys::kBestScore[i], 0);
    return scores;
}
