/*
 * Decides whether a free-play row is open, sells it for gold and hides its lock object. Buying and
 * hiding both ask IsUnlocked, which reads the saved values on each call, so a payment or new
 * career progress counts at once.
 */
#include "game/menus/GoldUnlocks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/KX_API.h"

namespace GoldUnlocks {

bool IsUnlocked(Row row) {
    const GoldUnlock& u = kTable[row];
    // Either condition is enough: TWO WAY without a purchase stays locked at 11 cleared levels and
    // opens at 12.
    return engine::Prefs::GetInt(u.key, 0) > 0 ||
           engine::Prefs::GetInt(SaveKeys::kComplete, 0) >= u.freeAtComplete;
}

BuyResult Buy(Row row, engine::GameObject* outOfGold) {
    const GoldUnlock& u = kTable[row];
    // Already open: a second press (or one after the career freed it) must not take the gold again.
    if (IsUnlocked(row)) return BuyResult::AlreadyUnlocked;
    if (KX_API::GetGold() < u.gold) {
        if (outOfGold) outOfGold->SetActive(true);
        return BuyResult::ShortOfGold;
    }
    KX_API::ConsumeGold(u.gold);
    engine::Prefs::SetInt(u.key, 1);
    engine::GameAnalytics::LogResource(engine::ResourceFlow::Sink, "gold", u.gold, u.itemType, u.itemId);
    engine::Log::Info("Unlocked {0} for {1} gold", u.what, u.gold);
    return BuyResult::Bought;
}

void HideOpenLocks(Row first, Row last, const std::array<engine::Ref<engine::GameObject>, kRows>& locks) {
    // Both ends are included, so last must stay below kRows; rows without a lock object are
    // skipped.
    for (int r = first; r <= last; ++r)
        if (locks[r] && IsUnlocked(static_cast<Row>(r))) locks[r]->SetActive(false);
}

}  // namespace GoldUnlocks
