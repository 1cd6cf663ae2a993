// The wallet and ownership store over the preference store: cash, gold, which cars are owned and
// the last score of each race mode. Every change reaches the disk at the end of the frame it was
// made in, together with the rest of that frame (a spend and the car it bought, in one transaction).
#pragma once

#include <array>
#include <functional>

#include "engine/core/Event.h"
#include "game/foundation/SaveKeys.h"

class KX_API {
public:
    using onPlayerCoinsChanged = std::function<void()>;
    using onPlayerGoldChanged = std::function<void()>;

    static constexpr const char* kCurrencyKey = SaveKeys::kCurrency;
    static constexpr const char* kGoldKey = SaveKeys::kGold;
    static constexpr const char* kOwnedSuffix = SaveKeys::kOwnedSuffix;

    // Raised after every successful change of the balance, once the new value is stored.
    static inline engine::Event<> OnPlayerCoinsChanged;
    static inline engine::Event<> OnPlayerGoldChanged;

    static int GetCurrency();
    static int GetGold();
    // Adds any amount, also a negative one; the balance saturates at the 32-bit limits.
    static void AddCurrency(int add);
    // False and no change when the balance is below `consume` (or `consume` is negative).
    static bool ConsumeCurrency(int consume);
    // A purchase as one unit: when the balance covers `price`, the price is taken, `store` writes
    // what was bought, and both are committed to disk together before anyone hears of the spend.
    // False, and nothing changes, when the balance is short (or `price` is negative).
    static bool Purchase(int price, const std::function<void()>& store);
    static void AddGold(int add);
    // Takes gold without testing the balance (callers test first); it may go negative.
    // A negative amount is refused with an error line.
    static void ConsumeGold(int consume);

    // Ownership is keyed by the car's template name + "Owned". An index outside the car list, or
    // an entry without a car, is logged: nothing is unlocked and nothing counts as owned.
    static void UnlockVehice(int index);
    static bool OwnedVehicle(int index);

    // Last recorded score of each race mode: one-way, two-way, time attack, bomb.
    static std::array<int, 4> GetHighScores();
};
