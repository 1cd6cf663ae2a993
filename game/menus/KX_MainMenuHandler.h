// The showroom: every car of the car list stands at the showroom spot, hidden but the browsed one.
// Browsing, the stat bars, buying (through GarageStore), choosing the car to race, the trial drive
// after a rewarded ad, and the upgrade screen's purchases for the car on show.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardType.h"
#include "game/menus/CarUpgrades.h"
#include "game/menus/GarageStore.h"

namespace engine {
class VehicleController;
}

class KX_MainMenuHandler : public engine::Behaviour {
public:
    static constexpr int kRaceScene = 1;
    static constexpr int kLoadingScene = 2;

    // The cached handler of the menu scene, or the first one found.
    static KX_MainMenuHandler* Instance();

    // The purchase cut scene (the scene fills it in): plays for the bought car and calls `done` when
    // it ends; when it cannot play it calls `done` at once. Unset: nothing plays.
    static inline std::function<void(int carIndex, std::function<void()> done)> playCarBuyCutScene;
    // Raised after every refresh of the showroom.
    engine::Event<> OnShowroomChanged;

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::Transform> carSpawnLocation;
    engine::Ref<engine::Text> vehicleNameText, priceText, indexText, ownedText, messageText;
    engine::Ref<engine::Button> buyCarButton, selectCarButton, tryCarButton, upgradeButton;
    // Stat bars: engine, brakes, handling, top speed (fill 0..1).
    std::array<engine::Ref<engine::Image>, 4> statBars;
    // The upgrade screen's rows, in CarUpgrades::kAll order.
    struct UpgradeRow {
        engine::Ref<engine::Text> levelText, priceText;
        engine::Ref<engine::Image> levelBar;
        engine::Ref<engine::Button> buyButton, adButton;
    };
    std::array<UpgradeRow, CarUpgrades::kKinds> upgradeRows;

    // ---- run time ------------------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> createdCars;  // car list order
    int carIndex = 0;                                          // the browsed car
    float carMaxSpeed = 0;                                     // top speed of the browsed car, km/h

    engine::VehicleController* currentCar() const;
    void SpawnCar();  // shows the browsed car and refreshes the buttons and bars
    void SelectCarIndexAsync(int index);
    void PositiveCarIndex();
    void NegativeCarIndex();
    PurchaseResult BuyCar();
    // The browsed car becomes the car to race when it is owned.
    bool SelectCar();
    float GetCarMaxSpeed();
    // Asks for a rewarded ad; the trial drive of the browsed car starts only when it was watched.
    void TryCar();
    PurchaseResult BuyUpgrade(UpgradeKind kind);
    // Asks for a rewarded ad that pays one level of `kind`; a later request replaces this one.
    void BuyUpgradeWithAd(UpgradeKind kind);
    // The rewarded-ad waits end (the upgrade screen closed).
    void CancelAdWaits();
    std::optional<UpgradeKind> pendingAdUpgrade() const { return pendingUpgrade_; }
    bool trialPending() const { return pendingTrial_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SpawnShowroomCars();
    void OnRewardAdWatched(RewardType type);
    void RefreshUpgradeRows();
    void Say(const std::string& text);
    void AskForAd(RewardType type);

    static inline engine::Ref<KX_MainMenuHandler> instance_;
    engine::EventToken rewardToken_ = 0;
    engine::Ref<engine::Object> rewardSource_;
    std::optional<UpgradeKind> pendingUpgrade_;
    bool pendingTrial_ = false;
    bool spawned_ = false;
};
