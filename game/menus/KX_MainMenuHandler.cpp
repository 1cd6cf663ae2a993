/*
 * Runs the showroom: it spawns an object for each listed car, shows the browsed one and refreshes
 * the texts, buttons, bars and upgrade rows around it. carIndex is the shared state: browsing
 * moves it, and purchases, selection and trials act on it, with SpawnCar redrawing the result.
 * Rewarded ads take two steps: a request notes what is pending, then OnRewardAdWatched uses up
 * that note. Start has to spawn the cars before the next and previous steps can work, since they
 * count createdCars.
 */
#include "game/menus/KX_MainMenuHandler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Core.h"
#include "engine/core/FindCached.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/AdsPluginScript.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/UserData.h"
#include "game/menus/KX_VehicleUpgrade_UpgradeManager.h"
#include "game/menus/MainMenuFacade.h"

namespace {

// Stat bars: the share of the best value any garage car reaches fully upgraded.
constexpr float kBarTorque = 1000, kBarBrake = 8000, kBarHandling = 0.3f, kBarSpeed = 400;

std::string Money(int cash) {
    std::string digits = std::to_string(cash), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 12500 has five digits, so
        // it lands before index 2 and gives 12,500.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void Show(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

}  // namespace

KX_MainMenuHandler* KX_MainMenuHandler::Instance() {
    return engine::FindCached(instance_);
}

void KX_MainMenuHandler::Awake() {
    if (!instance_) instance_ = this;
    // Without an ad service at this point the token stays 0, and AskForAd subscribes later
    // instead.
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) {
        rewardSource_ = ads;
        rewardToken_ = ads->OnRewardAdWatched.Add(this, [this](RewardType t) { OnRewardAdWatched(t); });
    }
}

void KX_MainMenuHandler::OnDestroy() {
    // The ad facade outlives the menu: a reward after this point must not reach this showroom.
    if (auto* ads = dynamic_cast<AdsPluginScript*>(rewardSource_.get()))
        ads->OnRewardAdWatched.Remove(rewardToken_);
    // Zero means not subscribed, which is what AskForAd tests before it adds the listener.
    rewardToken_ = 0;
}

void KX_MainMenuHandler::Start() {
    SpawnShowroomCars();
    auto list = KX_PlayerCars::Instance();
    carIndex = list ? list->CheckedIndex(GameData::SelectedPlayerCarIndex(), "Showroom") : 0;
    // The showroom opens on the first car when the saved choice is not owned.
    if (!GarageStore::Owns(carIndex)) carIndex = 0;
    SpawnCar();
}

void KX_MainMenuHandler::SpawnShowroomCars() {
    if (spawned_) return;
    spawned_ = true;
    auto list = KX_PlayerCars::Instance();
    if (!list) return;
    const engine::Vector3 at = carSpawnLocation ? carSpawnLocation->position() : engine::Vector3::zero();
    const engine::Quaternion rot =
        carSpawnLocation ? carSpawnLocation->rotation() : engine::Quaternion::identity();
    for (const auto& car : list->cars) {
        engine::GameObject* go = nullptr;
        if (const engine::Prefab* prefab = car.playerCar.get()) go = engine::Instantiate(*prefab, at, rot);
        if (go) {
            // Showroom cars stand still: no physics, engine off.
            if (auto* body = go->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
            if (auto* vc = go->GetComponent<engine::VehicleController>()) vc->KillEngine();
            go->SetActive(false);
        }
        // Added even when the prefab is missing or nothing was spawned: the empty ref keeps
        // createdCars[i] in line with cars[i], and carIndex is used for both.
        createdCars.emplace_back(go);
    }
}

engine::VehicleController* KX_MainMenuHandler::currentCar() const {
    // An index out of range and an empty slot both give null, so callers test the result before
    // they touch the vehicle.
    if (carIndex < 0 || carIndex >= static_cast<int>(createdCars.size()) || !createdCars[carIndex])
        return nullptr;
    return createdCars[carIndex]->GetComponent<engine::VehicleController>();
}

void KX_MainMenuHandler::SpawnCar() {
    for (int i = 0; i < static_cast<int>(createdCars.size()); ++i)
        if (createdCars[i]) createdCars[i]->SetActive(i == carIndex);
    auto list = KX_PlayerCars::Instance();
    const auto* car = list ? list->GetCar(carIndex, "Showroom") : nullptr;
    const bool owned = GarageStore::Owns(carIndex);
    // Three states follow: a car not owned offers buying and a trial, an owned one offers
    // selection and upgrades, and the car to race offers upgrades only.
    const bool racing = owned && GameData::SelectedPlayerCarIndex() == carIndex;
    if (vehicleNameText) vehicleNameText->text = car ? car->vehicleName : "";
    if (indexText && list)
        indexText->text = std::to_string(carIndex + 1) + " / " + std::to_string(list->count());
    if (priceText) priceText->text = owned || !car ? "" : "$ " + Money(car->price);
    if (ownedText) ownedText->text = racing ? "YOUR CAR" : owned ? "OWNED" : "";
    Show(buyCarButton, car && !owned);
    Show(selectCarButton, owned && !racing);
    Show(tryCarButton, car && !owned);
    Show(upgradeButton, owned);
    // Too little cash leaves the button visible but greyed out; cash equal to the price is enough.
    if (buyCarButton && car) buyCarButton->interactable = KX_API::GetCurrency() >= car->price;

    engine::VehicleController* vc = currentCar();
    if (vc) {
        // Each value is divided by its reference, so a top speed of 300 fills 0.75 of the bar; the
        // clamp below holds anything above the reference at a full bar.
        const float values[4] = {vc->maxEngineTorque / kBarTorque, vc->brakeTorque / kBarBrake,
                                 vc->steerHelperAngularVelStrength / kBarHandling, vc->topSpeed / kBarSpeed};
        for (int i = 0; i < 4; ++i)
            if (statBars[i]) statBars[i]->SetFillAmount(std::clamp(values[i], 0.0f, 1.0f));
    }
    // Called for its side effect: it stores the browsed car's top speed in carMaxSpeed, which
    // keeps its last value when the slot has no vehicle.
    GetCarMaxSpeed();
    RefreshUpgradeRows();
    OnShowroomChanged.Invoke();
}

void KX_MainMenuHandler::RefreshUpgradeRows() {
    for (int k = 0; k < CarUpgrades::kKinds; ++k) {
        const UpgradeKind kind = CarUpgrades::kAll[k];
        const int level = CarUpgrades::SavedLevel(carIndex, kind);
        // A negative price marks the top level and disables both buttons. Otherwise the buy button
        // also needs the cash, while the ad button does not.
        const int price = CarUpgrades::Price(kind, level);
        UpgradeRow& row = upgradeRows[k];
        if (row.levelText) row.levelText->text = std::to_string(level) + "/5";
        if (row.levelBar) row.levelBar->SetFillAmount(level / static_cast<float>(CarUpgrades::kMaxLevel));
        if (row.priceText) row.priceText->text = price < 0 ? "Maxed" : "Buy: " + Money(price);
        if (row.buyButton) row.buyButton->interactable = price >= 0 && KX_API::GetCurrency() >= price;
        if (row.adButton) row.adButton->interactable = price >= 0;
    }
}

void KX_MainMenuHandler::SelectCarIndexAsync(int index) {
    auto list = KX_PlayerCars::Instance();
    if (!list || !list->IsValidIndex(index)) {
        engine::Log::Warning("Showroom: car {0} is not in the car list; the showroom stays on car {1}", index,
                             carIndex);
        return;
    }
    carIndex = index;
    SpawnCar();
}

void KX_MainMenuHandler::PositiveCarIndex() {
    const int n = static_cast<int>(createdCars.size());
    if (n == 0) return;
    // Wraps at the end: with five cars, index 4 steps to 0.
    carIndex = (carIndex + 1) % n;
    SpawnCar();
}

void KX_MainMenuHandler::NegativeCarIndex() {
    const int n = static_cast<int>(createdCars.size());
    if (n == 0) return;
    // Adding n keeps the remainder from going negative: with five cars, index 0 gives (0 - 1 + 5)
    // % 5 = 4.
    carIndex = (carIndex - 1 + n) % n;
    SpawnCar();
}

float KX_MainMenuHandler::GetCarMaxSpeed() {
    if (engine::VehicleController* vc = currentCar()) carMaxSpeed = vc->topSpeed;
    return carMaxSpeed;
}

void KX_MainMenuHandler::Say(const std::string& text) {
    if (messageText) messageText->text = text;
}

PurchaseResult KX_MainMenuHandler::BuyCar() {
    // Kept in a local because purchase listeners run inside the call and could move carIndex; the
    // shortfall and the cut scene must still refer to the car that was asked for.
    const int bought = carIndex;
    const PurchaseResult r = GarageStore::BuyCar(bought);
    if (r == PurchaseResult::NotEnoughCash) {
        // The refused purchase took nothing, so this is the real gap: a price of 12000 with 9500
        // in hand reports 2,500.
        const int shortBy = GarageStore::CarPrice(bought) - KX_API::GetCurrency();
        Say("You need $ " + Money(shortBy) + " more for this car.");
    } else if (r == PurchaseResult::Bought) {
        Say("");
    }
    SpawnCar();
    if (r != PurchaseResult::Bought) return r;
    // The menu hears of the purchase once it is over: after its cut scene, or at once.
    auto finished = [] {
        if (MainMenuFacade* root = MainMenuFacade::Instance()) root->CarPurchaseFinished();
    };
    if (playCarBuyCutScene) {
        // The cut scene may end after the showroom is gone. The ref is tested then, so the refresh
        // is skipped while the menu root still hears of the purchase.
        engine::Ref<KX_MainMenuHandler> self = this;
        playCarBuyCutScene(bought, [self, finished] {
            if (self) self->SpawnCar();
            finished();
        });
    } else {
        finished();
    }
    return r;
}

bool KX_MainMenuHandler::SelectCar() {
    const bool ok = GarageStore::SelectCar(carIndex);
    SpawnCar();
    return ok;
}

void KX_MainMenuHandler::AskForAd(RewardType type) {
    AdsPluginScript* ads = AdsPluginScript::Instance();
    if (!ads) {
        engine::Log::Warning("No ad service: the rewarded ad cannot be shown");
        Say("No video is available right now.");
        // Both waits are dropped, so a reward that arrives later is not matched to a request that
        // never got its ad.
        pendingTrial_ = false;
        pendingUpgrade_.reset();
        return;
    }
    // Covers an ad service that appeared after Awake; the token test keeps the listener from being
    // added twice.
    if (!rewardToken_) {
        rewardSource_ = ads;
        rewardToken_ = ads->OnRewardAdWatched.Add(this, [this](RewardType t) { OnRewardAdWatched(t); });
    }
    ads->rewardType = type;
    ads->ShowRewardedAd();
}

void KX_MainMenuHandler::TryCar() {
    if (!KX_PlayerCars::Instance() || !KX_PlayerCars::Instance()->IsValidIndex(carIndex)) return;
    // One ad pays for one thing, so asking for a trial drops a waiting upgrade, and
    // BuyUpgradeWithAd does the reverse.
    pendingUpgrade_.reset();
    pendingTrial_ = true;
    AskForAd(RewardType::tryCar);
}

PurchaseResult KX_MainMenuHandler::BuyUpgrade(UpgradeKind kind) {
    const PurchaseResult r = GarageStore::BuyUpgrade(carIndex, kind);
    if (r == PurchaseResult::NotEnoughCash) {
        // The refusal left the saved level alone, so this looks up the same price that was just
        // refused.
        const int price = CarUpgrades::Price(kind, CarUpgrades::SavedLevel(carIndex, kind));
        Say("You need " + Money(price - KX_API::GetCurrency()) + " more coins to purchase this upgrade.");
    } else {
        Say("");
    }
    // Has to come before SpawnCar, which fills the stat bars from the vehicle's current values.
    if (auto* vc = currentCar())
        if (auto* hub = vc->GetComponent<KX_VehicleUpgrade_UpgradeManager>()) hub->ApplySaved();
    SpawnCar();
    return r;
}

void KX_MainMenuHandler::BuyUpgradeWithAd(UpgradeKind kind) {
    // At the top level no ad is requested, since there would be no level for it to pay.
    if (CarUpgrades::Price(kind, CarUpgrades::SavedLevel(carIndex, kind)) < 0) return;
    pendingTrial_ = false;
    pendingUpgrade_ = kind;  // one ad pays one level, to the latest request
    AskForAd(RewardType::upgrade);
}

void KX_MainMenuHandler::CancelAdWaits() {
    pendingUpgrade_.reset();
    pendingTrial_ = false;
}

void KX_MainMenuHandler::OnRewardAdWatched(RewardType type) {
    // A reward counts only when its type matches a wait that is still open; after CancelAdWaits it
    // changes nothing here.
    if (type == RewardType::upgrade && pendingUpgrade_) {
        const UpgradeKind kind = *pendingUpgrade_;
        // Cleared before the purchase, whose listeners run at once, so one reward cannot be spent
        // twice.
        pendingUpgrade_.reset();
        GarageStore::BuyUpgrade(carIndex, kind, true);
        if (auto* vc = currentCar())
            if (auto* hub = vc->GetComponent<KX_VehicleUpgrade_UpgradeManager>()) hub->ApplySaved();
        SpawnCar();
    } else if (type == RewardType::tryCar && pendingTrial_) {
        pendingTrial_ = false;
        // The trial races the car on show; the car to race and the wallet stay as they are.
        GameData::SetGarageSelectedPlayerCarIndex(carIndex);
        UserData::SetTryNow(true);
        GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
        engine::Prefs::Save();
        engine::SceneManager::LoadScene(kLoadingScene);
    }
}
