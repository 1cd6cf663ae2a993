/*
 * Runs the nitro as a cycle over fill_: a tap starts a burst, Update drains the fill while holding
 * nitroUIController down, and an empty fill ends the burst, spends a charge and starts the
 * recharge. disCharging drives the drain, and nitroActive decides whether a tap starts or stops.
 * Each way out of a burst clears both flags, releases the controller and raises OnNitroFinished,
 * which pairs with OnNitroStarted.
 */
#include "game/race/NitroButtonUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/vehicle/MobileButton.h"
#include "game/ads/AdsPluginScript.h"
#include "game/race/RaceKeys.h"

NitroButtonUI::NitroButtonUI() {
    RegisterMethod("ActivateNitro", [this] { ActivateNitro(); });
    RegisterMethod("StopNitro", [this] { StopNitro(); });
    RegisterMethod("OnAnimationStart", [this] { OnAnimationStart(); });
    RegisterMethod("OnAnimationEnd", [this] { OnAnimationEnd(); });
}

void NitroButtonUI::Awake() {
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    SetFill(1);
    ShowGauge(true);
    SetInteractable(true);
    ShowReadyEffect(true);
    isRecharging = false;
    nitroUses = maxNitroUses;
    // The ad facade lives in the menu's process start; a race started on its own has none.
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) {
        ads->OnRewardAdWatched.Add(this, &NitroButtonUI::AdsPluginScript_OnRewardAdWatched);
        adsSubscribed_ = true;
    }
}

void NitroButtonUI::OnDestroy() {
    // If no facade existed at Awake nothing was added, and the flag skips the removal even if one
    // exists by now.
    if (AdsPluginScript* ads = AdsPluginScript::Instance(); ads && adsSubscribed_)
        ads->OnRewardAdWatched.Remove(this, &NitroButtonUI::AdsPluginScript_OnRewardAdWatched);
}

void NitroButtonUI::OnEnable() {
    if (nos_UI) nos_UI->SetActive(true);
}

void NitroButtonUI::OnDisable() {
    if (nos_UI) nos_UI->SetActive(false);
    // Hidden in the middle of a burst (the finish layout): the car must not keep its nitro, and the
    // camera must get its end.
    if (disCharging) {
        // The fill stays where it was and no charge is spent.
        nitroActive = false;
        disCharging = false;
        if (nitroUIController) nitroUIController->Release();
        OnNitroFinished.Invoke();
    }
}

void NitroButtonUI::SetFill(float v) {
    // fill_ is the value the logic uses; the image only mirrors it, so the nitro works without
    // one.
    fill_ = v;
    if (nitroFillImage) nitroFillImage->SetFillAmount(v);
}

void NitroButtonUI::ShowGauge(bool on) {
    if (nitroFillImage) nitroFillImage->SetEnabled(on);
}

void NitroButtonUI::ShowReadyEffect(bool on) {
    if (!nitroFillEffect) return;
    nitroFillEffect->SetActive(on);
    // Restarted so that the effect plays from its beginning each time it is shown.
    if (on)
        if (auto* tween = nitroFillEffect->GetComponent<engine::TweenAnimation>()) tween->Restart();
}

void NitroButtonUI::SetInteractable(bool on) {
    if (button) button->interactable = on;
}

void NitroButtonUI::OnPointerDown(const engine::PointerEventData&) {
    Tap();
}

void NitroButtonUI::Tap() {
    if (!UsableNow()) return;
    if (nitroActive)
        StopNitro();
    else
        ActivateNitro();
}

void NitroButtonUI::ActivateNitro() {
    if (!UsableNow()) return;
    ShowReadyEffect(false);
    if (animator) animator->Play(kBurstState);
    // Both flags are set before the event, so its listeners already see a running burst.
    nitroActive = true;
    disCharging = true;
    SetInteractable(false);
    // Hidden during the burst animation; OnAnimationEnd, StopNitro or CompleteRecharge shows it
    // again.
    ShowGauge(false);
    OnNitroStarted.Invoke();
}

void NitroButtonUI::StopNitro() {
    nitroActive = false;
    disCharging = false;
    if (nitroUIController) nitroUIController->Release();
    SetInteractable(true);
    ShowGauge(true);
    OnNitroFinished.Invoke();
    // Stopping early is free: at a fill of 0.4 no charge is spent and the next burst goes on from
    // 0.4.
    if (fill_ <= 0 && !nitroDepletedEventFired) SpendCharge();
}

void NitroButtonUI::OnAnimationStart() {
    animationRunning = true;
}

void NitroButtonUI::OnAnimationEnd() {
    animationRunning = false;
    ShowGauge(true);
    if (!disCharging && fill_ < 1) StartRecharging();
}

void NitroButtonUI::SpendCharge() {
    // Marks this emptying as paid, so it costs one charge however it is noticed. CompleteRecharge
    // clears the mark.
    nitroDepletedEventFired = true;
    if (nitroUses > 0) {
        --nitroUses;
        OnNitroCountDecreased.Invoke(nitroUses);
    }
    if (nitroUses == 0) SetInteractable(false);
}

void NitroButtonUI::StartRecharging() {
    // Only an empty nitro recharges. OnAnimationEnd calls this for any fill below 1, and a partly
    // used one is left as it is.
    if (fill_ > 0) return;
    isRecharging = true;
    ShowReadyEffect(false);
    SetInteractable(false);
}

void NitroButtonUI::CompleteRecharge() {
    isRecharging = false;
    SetFill(1);
    ShowGauge(true);
    ShowReadyEffect(true);
    SetInteractable(true);
    nitroDepletedEventFired = false;
}

void NitroButtonUI::Update() {
    if (engine::Input::GetButtonDown(kInputName) && RaceKeysLive()) Tap();
    const float dt = engine::Time::deltaTime();
    if (disCharging) {
        if (nitroUIController) nitroUIController->Press();
        if (fill_ > 0) {
            SetFill(fill_ - disChargeRate * dt);
            if (fill_ <= 0) {
                // The last step usually overshoots: 0.01 less 0.02 gives -0.01, which is set back
                // to 0 for the gauge and for the recharge.
                SetFill(0);
                nitroActive = false;
                disCharging = false;
                if (nitroUIController) nitroUIController->Release();
                OnNitroFinished.Invoke();
                if (!nitroDepletedEventFired) SpendCharge();
                // Comes after the charge is spent and locks the button even when charges remain,
                // until CompleteRecharge unlocks it.
                StartRecharging();
            }
        }
    }
    // A recharge started just above gets its first step in this same frame.
    if (isRecharging && fill_ < 1) {
        SetFill(fill_ + rechargeRate * dt);
        // Ends a little early and jumps to full: a threshold of 0.05 would finish at 0.95.
        if (fill_ >= 1 - coyoteThreshold) CompleteRecharge();
    }
}

void NitroButtonUI::LateUpdate() {
    // The nitro key presses the car's input too; only a draining burst may hold it.
    if (nitroUIController) nitroUIController->pressed = disCharging;
}

void NitroButtonUI::AdsPluginScript_OnRewardAdWatched(RewardType type) {
    if (type != RewardType::nitroPlus) return;
    ++nitroUses;
    // During a recharge the extra charge is only added to the count; otherwise a burst is tried at
    // once, still subject to the check in ActivateNitro.
    if (!isRecharging) ActivateNitro();
}
