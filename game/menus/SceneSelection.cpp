/*
 * Ties three button slots to the gold unlock rows. Purchases from the buttons and the two
 * registered methods meet in Buy, which refreshes the lock overlays afterwards. A choice goes
 * through SelectScene, which settles mode, entry fee and trial flag before it asks for the scene
 * load.
 */
#include "game/menus/SceneSelection.h"

#include "engine/core/Log.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/menus/KX_MainMenuHandler.h"

SceneSelection::SceneSelection() {
    RegisterMethod("BuySceneByGold01", [this] { BuySceneByGold01(); });
    RegisterMethod("BuySceneByGold02", [this] { BuySceneByGold02(); });
}

void SceneSelection::Awake() {
    for (int i = 0; i < 3; ++i) {
        if (sceneButtons[i]) sceneButtons[i]->onClick.AddListener(this, [this, i] { SelectScene(i); });
        // Slot 1 gives kNight and slot 2 the row after it, so kRain must directly follow kNight;
        // IsSceneOpen counts the same way.
        if (unlockButtons[i])
            unlockButtons[i]->onClick.AddListener(
                this, [this, i] { Buy(static_cast<GoldUnlocks::Row>(GoldUnlocks::kNight + i - 1)); });
    }
}

void SceneSelection::Start() {
    CheckUnlockScene();
}

void SceneSelection::BuySceneByGold01() {
    Buy(GoldUnlocks::kNight);
}
void SceneSelection::BuySceneByGold02() {
    Buy(GoldUnlocks::kRain);
}

void SceneSelection::Buy(GoldUnlocks::Row row) {
    GoldUnlocks::Buy(row, outOfGold.get());
    CheckUnlockScene();
}

void SceneSelection::CheckUnlockScene() {
    // Indexed by row; entries other than night and rain stay empty.
    std::array<engine::Ref<engine::GameObject>, GoldUnlocks::kRows> locks;
    locks[GoldUnlocks::kNight] = lockNight;
    locks[GoldUnlocks::kRain] = lockRain;
    GoldUnlocks::HideOpenLocks(GoldUnlocks::kNight, GoldUnlocks::kRain, locks);
}

bool SceneSelection::IsSceneOpen(int slot) {
    if (slot == 0) return true;
    if (slot < 0 || slot > 2) return false;
    return GoldUnlocks::IsUnlocked(static_cast<GoldUnlocks::Row>(GoldUnlocks::kNight + slot - 1));
}

void SceneSelection::SelectScene(int slot) {
    // IsSceneOpen also refuses slots outside 0 to 2, which keeps the index into sceneBuildIndices
    // in range. The flag is not cleared again here, so a second tap during the transition does
    // nothing.
    if (loading_ || !IsSceneOpen(slot)) return;
    loading_ = true;
    if (KX_MainMenuHandler* handler = KX_MainMenuHandler::Instance()) handler->SelectCar();
    // A free race: not a duel left over from an earlier one, not a trial drive.
    GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
    GameData::SetEntryFeeAmount(0);
    UserData::SetTryNow(false);
    engine::Log::Info("Free race in scene {0}", sceneBuildIndices[slot]);
    engine::SceneTransition::LoadScene(sceneBuildIndices[slot], transitionSettings);
}
