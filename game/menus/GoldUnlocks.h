// The six gold unlocks of free play: free races themselves, three race modes and two race scenes.
// Each is bought once with gold or comes free once enough career levels are cleared; the key holds
// 1 once bought and is never cleared.
#pragma once

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "game/foundation/SaveKeys.h"

struct GoldUnlock {
    const char* key;       // saved: 1 once bought
    int gold;              // the price
    int freeAtComplete;    // cleared career levels that unlock it without payment
    const char* itemType;  // the analytics resource event's item type and id
    const char* itemId;
    const char* what;  // for the player: what the lock holds back
};

namespace GoldUnlocks {

enum Row { kFreeRoam = 0, kTwoWay, kTimeAttack, kBomb, kNight, kRain, kRows };

inline constexpr std::array<GoldUnlock, kRows> kTable = {{
    {SaveKeys::kUnlockFreeRoam, 50, 6, "freeRoam", "1", "FREE RIDE"},
    {SaveKeys::kUnlockTwoWay, 50, 12, "mode", "2", "TWO WAY"},
    {SaveKeys::kUnlockTimeAttack, 80, 20, "mode", "3", "TIME ATTACK"},
    {SaveKeys::kUnlockBomb, 100, 30, "mode", "4", "BOMB"},
    {SaveKeys::kUnlockNight, 20, 25, "scene", "2", "NIGHT"},
    {SaveKeys::kUnlockRain, 30, 35, "scene", "3", "RAIN"},
}};

// Bought, or freed by the saved career progress.
bool IsUnlocked(Row row);

enum class BuyResult { Bought, AlreadyUnlocked, ShortOfGold };
// Pays the row's price and stores the key when the gold covers it; an unlock already bought or
// freed by progress costs nothing again; short of gold changes nothing and shows `outOfGold`.
BuyResult Buy(Row row, engine::GameObject* outOfGold);

// Hides the lock object of every row in [first, last] that is unlocked; never shows one again.
void HideOpenLocks(Row first, Row last, const std::array<engine::Ref<engine::GameObject>, kRows>& locks);

}  // namespace GoldUnlocks
