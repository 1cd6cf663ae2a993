// The nitro button and its gauge. A tap starts a burst that holds the car's nitro input while the
// gauge drains; a tap during a burst stops it early; an emptied gauge spends one of the charges and
// refills slowly (usable again from 0.95). A nitro reward adds a charge and fires a burst. The
// gauge runs on game time. The nitro key (Space) taps the button too, and the gauge owns the car's
// nitro input: it is held exactly while a burst drains.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "game/ads/RewardType.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class MobileButton;
}  // namespace engine

class NitroButtonUI : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    static constexpr const char* kBurstState = "NitroAnim";
    static constexpr const char* kInputName = "Nitro";

    // Raised after a charge was spent, with the charges left.
    static inline engine::Event<int> OnNitroCountDecreased;
    engine::Event<> OnNitroStarted;
    engine::Event<> OnNitroFinished;

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> nos_UI;  // active exactly while this component is enabled
    engine::Ref<engine::Image> nitroFillImage;
    engine::Ref<engine::GameObject> nitroFillEffect;      // the "ready" effect, its tween restarted on show
    engine::Ref<engine::MobileButton> nitroUIController;  // the car's nitro input
    float rechargeRate = 0.2f;                            // per second
    float disChargeRate = 0.5f;                           // per second during a burst
    int maxNitroUses = 3;
    float coyoteThreshold = 0.05f;

    // ---- state ---------------------------------------------------------------------------------
    int nitroUses = 3;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> button;
    bool isRecharging = false;
    bool disCharging = false;
    bool nitroDepletedEventFired = false;
    bool nitroActive = false;
    bool animationRunning = false;

    NitroButtonUI();

    float fill() const { return fill_; }
    void ActivateNitro();
    void StopNitro();
    void OnAnimationStart();
    void OnAnimationEnd();
    void OnPointerDown(const engine::PointerEventData& e) override;
    void Tap();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool UsableNow() const { return !isRecharging || fill_ >= 1 - coyoteThreshold; }
    void SetFill(float v);
    void ShowGauge(bool on);
    void ShowReadyEffect(bool on);
    void SetInteractable(bool on);
    void SpendCharge();
    void StartRecharging();
    void CompleteRecharge();
    void AdsPluginScript_OnRewardAdWatched(RewardType type);

    float fill_ = 1;
    bool adsSubscribed_ = false;
};
