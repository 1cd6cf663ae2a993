/*
 * Ties four mode buttons and three gold locks to the unlock records kept by GoldUnlocks. Purchases
 * from the lock buttons and from the BuyModeByGold methods meet in Buy, which refreshes the locks
 * afterwards. SelectMode asks IsModeOpen again before it stores the choice, so it does not depend
 * on a lock covering the button. An interstitial is requested at most once per instance.
 */
#include "game/menus/ModeSelection.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/ads/AdsPluginScript.h"
#include "game/foundation/RemoteConfig.h"
#include "game/foundation/SaveKeys.h"
#include "game/menus/MainMenuUI.h"

ModeSelection::ModeSelection() {
    RegisterMethod("BuyModeByGold01", [this] { BuyModeByGold01(); });
    RegisterMethod("BuyModeByGold02", [this] { BuyModeByGold02(); });
    RegisterMethod("BuyModeByGold03", [this] { BuyModeByGold03(); });
}

void ModeSelection::Awake() {
    // Mode i maps to row kTwoWay + i - 1, so mode 1 is kTwoWay and mode 3 lies two rows on. This
    // needs the three rows to stay consecutive and in mode order, and unlockButtons[0] to stay
    // empty, as index 0 would name the row before kTwoWay.
    for (int i = 0; i < 4; ++i) {
        if (modeButtons[i]) modeButtons[i]->onClick.AddListener(this, [this, i] { SelectMode(i); });
        if (unlockButtons[i])
            unlockButtons[i]->onClick.AddListener(
                this, [this, i] { Buy(static_cast<GoldUnlocks::Row>(GoldUnlocks::kTwoWay + i - 1)); });
    }
}

void ModeSelection::Start() {
    CheckUnlockMods();
    // The list's interstitial: asked for when the list is first shown in a menu visit.
    if (auto* panel = GetComponent<BasePanel>())
        panel->OnStartPanel.AddListener(this, [this] {
            if (!askedInterstitial_) AskForInterstitial();
        });
    else
        AskForInterstitial();
}

void ModeSelection::AskForInterstitial() {
    // Set before the settings are looked up, so a missing record counts as asked and later
    // openings of the panel do not retry.
    askedInterstitial_ = true;
    RemoteConfig* config = RemoteConfig::Instance();
    if (!config) {
        engine::Log::Warning("ModeSelection: no ad settings record; no interstitial asked for");
        return;
    }
    const int setting = config->allConfigData.interstitialAd;
    if (setting == 2 || setting == 3)
        if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
}

void ModeSelection::BuyModeByGold01() {
    Buy(GoldUnlocks::kTwoWay);
}
void ModeSelection::BuyModeByGold02() {
    Buy(GoldUnlocks::kTimeAttack);
}
void ModeSelection::BuyModeByGold03() {
    Buy(GoldUnlocks::kBomb);
}

// The locks are refreshed whatever the outcome, so the caller needs no result from the purchase.
void ModeSelection::Buy(GoldUnlocks::Row row) {
    GoldUnlocks::Buy(row, outOfGold.get());
    CheckUnlockMods();
}

// Locks are placed by row number; the array's other entries stay empty, and the call names just
// the range from kTwoWay to kBomb.
void ModeSelection::CheckUnlockMods() {
    std::array<engine::Ref<engine::GameObject>, GoldUnlocks::kRows> locks;
    locks[GoldUnlocks::kTwoWay] = lockTwoWay;
    locks[GoldUnlocks::kTimeAttack] = lockTimeAttack;
    locks[GoldUnlocks::kBomb] = lockSpeedBom;
    GoldUnlocks::HideOpenLocks(GoldUnlocks::kTwoWay, GoldUnlocks::kBomb, locks);
}

// The range check comes before the cast, so an index such as -1 or 4 is reported closed and never
// becomes a row.
bool ModeSelection::IsModeOpen(int modeIndex) {
    if (modeIndex == 0) return true;
    if (modeIndex < 0 || modeIndex > 3) return false;
    return GoldUnlocks::IsUnlocked(static_cast<GoldUnlocks::Row>(GoldUnlocks::kTwoWay + modeIndex - 1));
}

void ModeSelection::SelectMode(int modeIndex) {
    if (!IsModeOpen(modeIndex)) return;
    engine::Prefs::SetInt(SaveKeys::kGameType, 1);
    engine::Prefs::SetInt(SaveKeys::kSelectedModeIndex, modeIndex);
    // The choice has been saved by now, even when a missing reference means no panel is opened.
    if (mainMenu && sceneSelectionPanel) mainMenu->AddQueue(sceneSelectionPanel.get());
}
