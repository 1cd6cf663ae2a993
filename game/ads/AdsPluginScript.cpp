/*
 * Passes the game's ad requests to HybridAdManager and turns a completed rewarded ad into wallet
 * changes. A reward travels from ShowRewardedAd through the manager's completion callback to
 * GetReward and the ClaimReward coroutine. ClaimReward reads rewardType after its first wait and
 * again when it raises the event, so the caller sets it before asking for the ad and leaves it
 * alone until OnRewardAdWatched. Both Show methods also set isOnIAP, which AppOpenAdController
 * reads and clears when the application pauses.
 */
#include "game/ads/AdsPluginScript.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "game/ads/HybridAdManager.h"
#include "game/ads/PresistanceCanvas.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/SaveKeys.h"

std::string ToString(RewardType t) {
    switch (t) {
        case RewardType::normal:
            return "normal";
        case RewardType::freeCash:
            return "freeCash";
        case RewardType::upgrade:
            return "upgrade";
        case RewardType::freeGold:
            return "freeGold";
        case RewardType::nitroPlus:
            return "nitroPlus";
        case RewardType::tryCar:
            return "tryCar";
        case RewardType::cashX2:
            return "cashX2";
    }
    return "normal";
}

void AdsPluginScript::Awake() {
    if (AdsPluginScript* live = instance_.get(); live && live != this) {
        // Start tests this flag, so a second copy asks for no interstitial even if its Start still
        // runs after Destroy.
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    instance_ = engine::Ref<AdsPluginScript>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void AdsPluginScript::Start() {
    if (duplicate_) return;
    ShowInterstitial();
}

void AdsPluginScript::ShowInterstitial() {
    // Set before the request and left set even when no ad appears, until a pause handled by
    // AppOpenAdController clears it.
    isOnIAP = true;
    try {
        VelquinPlugin::HybridAdManager::Instance()->ShowInterstitial();
    } catch (...) {
        // An interstitial that cannot be asked for is not the caller's problem.
    }
}

void AdsPluginScript::ShowRewardedAd() {
    isOnIAP = true;
    // The manager keeps this callback until the ad completes; the Ref makes it do nothing if the
    // facade is gone by then.
    engine::Ref<AdsPluginScript> self(this);
    VelquinPlugin::HybridAdManager::Instance()->ShowRewarded([self] {
        if (AdsPluginScript* facade = self.get()) facade->GetReward();
    });
}

void AdsPluginScript::GetReward() {
    StartCoroutine(ClaimReward(), "ClaimReward");
}

// The waits run on real time: a reward granted while time stands (the results screen stops it) is
// paid there and then, and saved at once, so quitting from that screen cannot lose it.
engine::Routine AdsPluginScript::ClaimReward() {
    co_await engine::WaitForSecondsRealtime{0.2f};
    switch (rewardType) {
        case RewardType::normal:
            engine::Log::Info("=====empityRewardShown");
            break;
        case RewardType::freeCash:
            KX_API::AddCurrency(1000);
            engine::Prefs::Save();
            if (PresistanceCanvas* canvas = PresistanceCanvas::Instance()) canvas->ShowClaimCash();
            break;
        case RewardType::upgrade:
            engine::Log::Info("upgrade");
            break;
        case RewardType::freeGold:
            KX_API::AddGold(5);
            engine::Prefs::Save();
            if (PresistanceCanvas* canvas = PresistanceCanvas::Instance()) canvas->ShowClaimGold();
            break;
        case RewardType::nitroPlus:
            break;
        case RewardType::tryCar:
            engine::Log::Info("TryCar");
            break;
        case RewardType::cashX2:
            engine::Log::Info("-----in Claim 2X");
            // Doubling adds the stored amount once more: with 300 under kCurrentCash, 300 goes to
            // AddCurrency; with no entry, the default 0 does.
            currentCash = engine::Prefs::GetInt(SaveKeys::kCurrentCash, 0);
            engine::Log::Info("-----Current Cash==={0}", currentCash);
            KX_API::AddCurrency(currentCash);
            engine::Prefs::Save();
            break;
    }
    co_await engine::WaitForSecondsRealtime{0.5f};
    OnRewardAdWatched.Invoke(rewardType);
}
