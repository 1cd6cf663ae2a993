/*
 * Moves the gauge between ready, discharging and recharging, from taps, the key and the passing of
 * time. Flags change before OnSlowMoToggled is raised, so listeners see the new state.
 * isDischarging and isRecharging are not set together.
 */
#include "game/race/SlowMoButtonUI.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/race/RaceKeys.h"

void SlowMoButtonUI::Awake() {
    // Takes over the fill set in the scene, so the gauge starts from what the image shows.
    if (fillImage) fill_ = fillImage->fillAmount();
    if (slowMoButton) clickToken_ = slowMoButton->onClick.AddListener(this, [this] { OnButtonPressed(); });
}

void SlowMoButtonUI::OnDestroy() {
    if (slowMoButton) slowMoButton->onClick.RemoveListener(clickToken_);
}

void SlowMoButtonUI::SetFill(float v) {
    fill_ = v;
    if (fillImage) fillImage->SetFillAmount(v);
}

void SlowMoButtonUI::OnButtonPressed() {
    // Stopping at 0.6 also starts a recharge, so taps are ignored until the gauge is back at 1.
    if (isRecharging) return;
    if (isDischarging) {
        isRecharging = true;
        isDischarging = false;
    } else if (canUseSlowMo) {
        isDischarging = true;
        isRecharging = false;
    } else {
        return;  // nothing changed: no toggle
    }
    OnSlowMoToggled.Invoke();
}

void SlowMoButtonUI::SlowMoEndedElsewhere() {
    if (!isDischarging) return;
    isDischarging = false;
    isRecharging = true;
}

void SlowMoButtonUI::Update() {
    // The key takes the same path as a tap and is refused when the button is not interactable.
    if (engine::Input::GetButtonDown(kInputName) && RaceKeysLive() &&
        (!slowMoButton || slowMoButton->IsInteractable()))
        OnButtonPressed();
    const float dt = engine::Time::deltaTime();
    if (isDischarging) {
        // At speed 1 a full gauge lasts one second of game time, which is two real seconds at a
        // time scale of 0.5.
        SetFill(fill() - dischargeSpeed * dt);
        if (fill() <= 0) {
            SetFill(0);
            canUseSlowMo = false;
            isDischarging = false;
            isRecharging = true;
            OnSlowMoToggled.Invoke();
        }
    }
    // Not an else: a gauge that has just run empty begins to refill in the same frame.
    if (isRecharging) {
        SetFill(fill() + rechargeSpeed * dt);
        if (fill() >= 1) {
            SetFill(1);
            isRecharging = false;
            canUseSlowMo = true;
        }
    }
}
