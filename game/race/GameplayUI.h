// The on-screen driving controls: the gas is held automatically whenever the brake is not, steering
// buttons, the pause button, and the nitro, slow-motion and stats widgets on one canvas group. The
// tutorial races and the finish cut scene switch parts of it off; the pause button goes when the
// race ends (a pause there would run the stopped results screen again).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/race/KX_PlayerHandler.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class MobileButton;
}  // namespace engine

class GameplayUI : public engine::Behaviour {
public:
    // Raised after a press of the pause button (which first asks for an interstitial).
    static inline engine::Event<> OnPauseButtonClicked;

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::MobileButton> gasButton;          // the car's gas input
    engine::Ref<engine::MobileButton> brakeButton;        // the pedal whose picture the first tutorial hides
    engine::Ref<engine::Button> rightButton, leftButton;  // each with its icon as first child
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::GameObject> nitroButton, statsUI, slowMoButtonUI;
    engine::Ref<engine::MobileButton> breakButton;  // the pedal whose state drives the automatic gas
    engine::Ref<engine::GameObject> breakUI;        // shown while breakButton is held

    engine::Ref<engine::CanvasGroup> canvasGroup;  // taken at the first run

    GameplayUI();

    void Show();
    void Hide();
    void AccelerateCar();
    // Steering locked, brake picture off, pause, nitro, stats and slow-motion widgets hidden.
    void InitializeTutorial1UI();
    // Pause, nitro, stats and slow-motion widgets hidden.
    void InitializeTutorial2UI();
    void EnableSteerControl();
    void EnableAccControl();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PauseButtonClicked();
    void RaceEnded(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                   KX_PlayerHandler::LevelFailedReason reason);
    void SetSteering(bool on);
    void SetBrakePicture(bool on);
    void HideWidgets();
};
