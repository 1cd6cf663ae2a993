/*
 * Runs the driving controls from two sides: Update derives the gas input from the brake each
 * frame, while other methods, callable under the names registered in the constructor, fade the
 * whole canvas group or switch single widgets. A press of the pause button passes the game-over
 * check, asks for an interstitial and then raises OnPauseButtonClicked. The two tutorial set-ups
 * share HideWidgets; the two Enable methods give back only steering and the brake picture, not the
 * hidden widgets.
 */
#include "game/race/GameplayUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/MobileButton.h"
#include "game/ads/AdsPluginScript.h"
#include "game/foundation/UserData.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

GameplayUI::GameplayUI() {
    RegisterMethod("Show", [this] { Show(); });
    RegisterMethod("Hide", [this] { Hide(); });
    RegisterMethod("AccelerateCar", [this] { AccelerateCar(); });
    RegisterMethod("InitializeTutorial1UI", [this] { InitializeTutorial1UI(); });
    RegisterMethod("InitializeTutorial2UI", [this] { InitializeTutorial2UI(); });
    RegisterMethod("EnableSteerControl", [this] { EnableSteerControl(); });
    RegisterMethod("EnableAccControl", [this] { EnableAccControl(); });
}

void GameplayUI::Awake() {
    if (pauseButton) pauseButton->onClick.AddListener(this, [this] { PauseButtonClicked(); });
    KX_PlayerHandler::OnPlayerDied.Add(this, &GameplayUI::RaceEnded);
}

void GameplayUI::OnDestroy() {
    // The event is static and outlives this component, so the handler added in Awake has to come
    // off here or a later death would call into a destroyed object.
    KX_PlayerHandler::OnPlayerDied.Remove(this, &GameplayUI::RaceEnded);
}

void GameplayUI::RaceEnded(KX_PlayerHandler*, KX_PlayerHandler::Scores, KX_PlayerHandler::LevelFailedReason) {
    if (pauseButton) pauseButton->gameObject()->SetActive(false);
}

void GameplayUI::PauseButtonClicked() {
    // Only a car with gameOver set swallows the press, before the ad and the event; with no car
    // the press goes through.
    if (KX_PlayerHandler* car = KX_PlayerHandler::Instance(); car && car->gameOver) return;  // ended
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
    OnPauseButtonClicked.Invoke();
}

void GameplayUI::Start() {
    canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    if (UserData::TryNow() && pauseButton) pauseButton->gameObject()->SetActive(false);
}

void GameplayUI::Update() {
    // A missing breakButton counts as not braking, so the gas stays held.
    const bool braking = breakButton && breakButton->pressed;
    if (gasButton) gasButton->pressed = !braking;
    // Compared with the present state first, so SetActive runs only on the frame the brake
    // changes.
    if (breakUI && breakUI->activeSelf() != braking) breakUI->SetActive(braking);
}

void GameplayUI::Show() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
        group->interactable = true;
    }
}

void GameplayUI::Hide() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->alpha = 0;
        // Alpha alone would leave invisible buttons that still catch touches, so input is switched
        // off along with the picture.
        group->blocksRaycasts = false;
        group->interactable = false;
    }
}

// Lasts until the next Update, which sets the gas from the brake again.
void GameplayUI::AccelerateCar() {
    if (gasButton) gasButton->pressed = true;
}

void GameplayUI::SetSteering(bool on) {
    for (auto* b : {leftButton.get(), rightButton.get()}) {
        if (!b) continue;
        b->interactable = on;
        // The button object stays active and only its icon goes; the count check keeps GetChild(0)
        // off a button without children.
        if (b->transform()->childCount() > 0) b->transform()->GetChild(0)->gameObject()->SetActive(on);
    }
}

void GameplayUI::SetBrakePicture(bool on) {
    if (!brakeButton) return;
    if (auto* image = brakeButton->GetComponent<engine::Image>()) image->SetEnabled(on);
}

void GameplayUI::HideWidgets() {
    if (pauseButton) pauseButton->gameObject()->SetActive(false);
    SetActive(nitroButton, false);
    SetActive(statsUI, false);
    SetActive(slowMoButtonUI, false);
}

void GameplayUI::InitializeTutorial1UI() {
    SetBrakePicture(false);
    SetSteering(false);
    HideWidgets();
}

void GameplayUI::InitializeTutorial2UI() {
    HideWidgets();
}

void GameplayUI::EnableSteerControl() {
    SetSteering(true);
}

void GameplayUI::EnableAccControl() {
    SetBrakePicture(true);
}
