/*
 * Keeps the fuel stock, refills it by wall-clock time and runs a spend. Start and the return from
 * the background both go through CreditSince, which adds the units earned and starts a countdown
 * for the next one. A spend goes from ConsumeFuel through the icon animation to OnFuelConsumed,
 * which takes the unit and restarts the countdown if none runs. currentFuel, remaining_ and
 * isRefilling are shared by these paths, and changes to the stock are saved along with the current
 * time.
 */
#include "game/menus/FuelUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/menus/WallClock.h"

namespace {
constexpr const char* kFullText = "Fuel is full!";
}  // namespace

FuelUI::FuelUI() {
    // Both can be called by name. With an icon animation set, ConsumeFuel does not call
    // OnFuelConsumed itself and relies on the animation's end to do so.
    RegisterMethod("ConsumeFuel", [this] { ConsumeFuel(); });
    RegisterMethod("OnFuelConsumed", [this] { OnFuelConsumed(); });
}

// The fallback keeps CreditSince from dividing by zero. It is asked for again with every unit, so
// the error is logged only once per object.
int FuelUI::RefillSeconds() const {
    if (refillTimeInSeconds > 0) return refillTimeInSeconds;
    if (!warnedInterval_) {
        const_cast<FuelUI*>(this)->warnedInterval_ = true;
        engine::Log::Error("FuelUI on {0}: refill interval {1} s is not above 0; using {2} s", name(),
                           refillTimeInSeconds, kDefaultRefillSeconds);
    }
    return kDefaultRefillSeconds;
}

void FuelUI::Start() {
    // A second run would load the stock again and credit it a second time.
    if (started_) return;
    started_ = true;
    int saved = engine::Prefs::GetInt(FuelKey, maxFuel);
    currentFuel = saved;
    if (saved < 0) {
        engine::Log::Error("The saved fuel {0} is below 0; counting it as 0", saved);
        currentFuel = 0;
    }
    const std::string text = engine::Prefs::GetString(LastRefillTimeKey, "0");
    std::optional<int64_t> since = WallClock::Decode(text);
    // "0" and an empty text mean that no time was saved and give no warning. Other text is sorted
    // by its characters: anything besides digits and minus signs is unreadable, while a plain
    // number that Decode refuses is reported as not being a time.
    if (!since && text != "0" && !text.empty() && text.find_first_not_of("-0123456789") != std::string::npos)
        engine::Log::Warning("The saved fuel time \"{0}\" cannot be read; the refill counts from now", text);
    else if (!since && text != "0" && !text.empty())
        engine::Log::Warning("The saved fuel time \"{0}\" is not a UTC time; the refill counts from now",
                             text);
    CreditSince(since);
}

void FuelUI::CreditSince(std::optional<int64_t> since) {
    const int interval = RefillSeconds();
    // The old countdown must end first, or it could add a unit for time that is credited here as
    // well.
    StopCountdown();
    const int64_t now = WallClock::NowTicks();
    if (!since) {
        // Nothing saved yet (first start) or nothing readable: a full stock waits for its first
        // spend; a partial one starts a whole interval from now.
        currentFuel = std::min(currentFuel, maxFuel);
        ShowStock();
        if (currentFuel >= maxFuel) {
            if (timerText) timerText->text = kFullText;
            return;
        }
        SaveFuel();
        StartCountdown(interval);
        return;
    }
    // A save time in the future (the clock was set back) counts as now: no unit is taken away.
    double elapsed = std::max(0.0, WallClock::SecondsBetween(*since, now));
    // Only whole intervals count. With 3 units, an interval of 60 s and 150 s away, 2 units are
    // gained, the stock becomes 5 and the countdown starts at 60 - 30 = 30 s.
    auto gained = static_cast<int64_t>(elapsed / interval);
    // The gain is cut to the free room while still 64 bits wide, so a very long absence cannot
    // overflow the int.
    if (currentFuel < maxFuel)
        currentFuel += static_cast<int>(std::min<int64_t>(gained, maxFuel - currentFuel));
    currentFuel = std::min(currentFuel, maxFuel);
    // Saving sets a new time, so the units just credited are not earned again from the old one.
    SaveFuel();
    ShowStock();
    if (currentFuel < maxFuel) {
        // Cut to whole seconds this is 0 to interval - 1, so the first delay is at least 1 s.
        int intoInterval = static_cast<int>(std::fmod(elapsed, static_cast<double>(interval)));
        StartCountdown(interval - intoInterval);
    } else if (timerText) {
        timerText->text = kFullText;
    }
}

// Count and time are written together because the next Start credits units from this time on top
// of this count.
void FuelUI::SaveFuel() {
    engine::Prefs::SetInt(FuelKey, currentFuel);
    engine::Prefs::SetString(LastRefillTimeKey, WallClock::Encode(WallClock::NowTicks()));
    engine::Prefs::Save();
}

void FuelUI::ShowStock() {
    if (fuelTextUI) fuelTextUI->UpdateText(currentFuel);
    // The cast avoids an integer division, which would show 7 of 10 units as 0 instead of 0.7.
    if (iconFill) iconFill->SetFillAmount(static_cast<float>(currentFuel) / maxFuel);
}

void FuelUI::StartCountdown(int firstDelay) {
    StopCountdown();
    timer_ = StartCoroutine(StartRefillTimer(firstDelay));
}

// Also clears isRefilling, since a stopped coroutine does not reach the line that would do so.
void FuelUI::StopCountdown() {
    if (timer_) StopCoroutine(timer_);
    timer_ = {};
    isRefilling = false;
}

// A delay of -1 stands for a whole interval. Only the first wait can be shorter; later ones take
// the full interval again.
engine::Routine FuelUI::StartRefillTimer(int initialDelay) {
    isRefilling = true;
    int delay = initialDelay == -1 ? RefillSeconds() : initialDelay;
    while (true) {
        // Tested before each wait, so the countdown ends by itself once the last free place is
        // filled.
        if (currentFuel > maxFuel - 1) {
            if (timerText) timerText->text = kFullText;
            isRefilling = false;
            co_return;
        }
        for (int r = delay; r > 0; --r) {
            remaining_ = r;
            if (timerText) timerText->text = "Next fuel in: " + std::to_string(r) + "s";
            // Real time keeps the countdown going when the game's time scale is changed.
            co_await engine::WaitForSecondsRealtime{1.0f};
        }
        remaining_ = 0;
        currentFuel += 1;
        SaveFuel();
        ShowStock();
        delay = RefillSeconds();
    }
}

std::optional<int> FuelUI::SecondsToNextFuel() const {
    if (!isRefilling || currentFuel >= maxFuel) return std::nullopt;
    return remaining_;
}

// Only announces the spend and starts the animations; the stock is still unchanged when
// OnConsumeFuelAction is raised.
void FuelUI::ConsumeFuel() {
    if (currentFuel <= 0) {
        engine::Log::Info(kNoFuelLog);
        return;
    }
    OnConsumeFuelAction.Invoke();
    if (fuelTextUI) {
        fuelTextUI->AnimateFontSizeScaleUp();
        fuelTextUI->PlayFadeOutAnim();
    }
    if (_iconFillAnimation)
        _iconFillAnimation->Restart();
    else
        OnFuelConsumed();  // no icon animation to wait for: take the unit now
}

void FuelUI::OnFuelConsumed() {
    // Checked again because the unit is taken later than the check in ConsumeFuel.
    if (currentFuel <= 0) {
        engine::Log::Warning("Attempted to consume fuel when none is left.");
        return;
    }
    // Taken and saved before the pulse starts, so closing the game during the animation does not
    // give the unit back.
    currentFuel -= 1;
    SaveFuel();
    auto done = [this] { OnConsumedFuelAction.Invoke(); };
    if (fuelTextUI)
        fuelTextUI->AnimateFontSizePingPong(done);
    else
        StartCoroutine(RaiseNextFrame());
    ShowStock();
    // A running countdown is left alone: a spend with 20 s to go still brings the next unit in 20
    // s. Only a spend from a full stock starts a whole interval.
    if (!isRefilling && currentFuel < maxFuel) StartCountdown(-1);
}

// Stands in for the pulse when there is no count text object, so the spend still reaches its end
// event.
engine::Routine FuelUI::RaiseNextFrame() {
    co_await engine::NextFrame{};
    OnConsumedFuelAction.Invoke();
}

void FuelUI::OnApplicationPause(bool paused) {
    if (paused) {
        SaveFuel();
        pausedAt_ = WallClock::NowTicks();
        remainingAtPause_ = isRefilling ? remaining_ : 0;
        return;
    }
    // Back from the background: credit the time away from where the running interval stood.
    if (!pausedAt_) return;
    const int interval = RefillSeconds();
    int64_t since = *pausedAt_;
    // The part of the interval already waited is added by moving the start back. With 20 of 60 s
    // left and 30 s away, the start moves back 40 s, 70 s count, one unit is gained and 50 s
    // remain.
    if (remainingAtPause_ > 0)
        since -= static_cast<int64_t>(interval - remainingAtPause_) * WallClock::kTicksPerSecond;
    // Cleared so that a second resume without a pause does not credit the same time again.
    pausedAt_.reset();
    CreditSince(since);
}

void FuelUI::OnApplicationQuit() {
    SaveFuel();
}
