// The fuel stock: at most ten units, one back per refill interval of wall-clock time counted from the
// last save of the stock, also for the time the game was closed or in the background. A career start
// spends one unit: the icon and the count animate, the unit is taken when the icon animation ends and
// OnConsumedFuelAction is raised when the count's pulse ends (the menu then moves on to the loading
// screen). The countdown to the next unit runs on real time while the menu is open.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimation.h"
#include "game/foundation/SaveKeys.h"
#include "game/menus/FuelTextUI.h"

class FuelUI : public engine::Behaviour {
public:
    static constexpr const char* FuelKey = SaveKeys::kCurrentFuel;
    static constexpr const char* LastRefillTimeKey = SaveKeys::kLastRefillTime;
    static constexpr int maxFuel = 10;
    static constexpr int kDefaultRefillSeconds = 60;
    static constexpr const char* kNoFuelLog = "No fuel left to consume.";

    engine::Event<> OnConsumeFuelAction;   // a spend starts
    engine::Event<> OnConsumedFuelAction;  // the spend's count animation has ended

    int currentFuel = 0;
    int refillTimeInSeconds = kDefaultRefillSeconds;         // scene data; must be above 0
    engine::Ref<engine::Image> iconFill;                     // fill amount shows stock / 10
    engine::Ref<engine::TweenAnimation> _iconFillAnimation;  // its end takes the unit
    engine::Ref<FuelTextUI> fuelTextUI;
    engine::Ref<engine::Text> timerText;
    bool isRefilling = false;

    FuelUI();
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // True when a unit can be spent.
    bool CanConsume() const { return currentFuel > 0; }
    void ConsumeFuel();
    // The end of the icon animation: takes the unit.
    void OnFuelConsumed();
    // Seconds until the next unit while a countdown runs, else none.
    std::optional<int> SecondsToNextFuel() const;

private:
    int RefillSeconds() const;
    // Credits the units earned since `since` (ticks) and starts the countdown with the rest.
    void CreditSince(std::optional<int64_t> since);
    void SaveFuel();
    void ShowStock();
    void StartCountdown(int firstDelay);
    void StopCountdown();
    engine::Routine StartRefillTimer(int initialDelay);
    engine::Routine RaiseNextFrame();

    engine::RoutineHandle timer_;
    int remaining_ = 0;  // seconds left on the running countdown
    bool started_ = false;
    std::optional<int64_t> pausedAt_;  // wall time of going to the background
    int remainingAtPause_ = 0;
    bool warnedInterval_ = false;
};
