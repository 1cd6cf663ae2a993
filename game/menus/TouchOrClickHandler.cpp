/*
 * Runs a press through three states: idle, pressing, and long press. OnPressStart arms the timer,
 * Update counts it and calls PerformLongPressAction once, and OnPressEnd undoes only what a long
 * press switched. Disabling the component while pressed takes the same way out as a release.
 */
#include "game/menus/TouchOrClickHandler.h"

#include "engine/core/Core.h"
#include "game/menus/KX_ShowroomCamera.h"

TouchOrClickHandler::TouchOrClickHandler() {
    RegisterMethod("OnPressStart", [this] { OnPressStart(); });
    RegisterMethod("PerformLongPressAction", [this] { PerformLongPressAction(); });
    RegisterMethod("OnPressEnd", [this] { OnPressEnd(); });
    RegisterMethod("SwitchToCarSelection", [this] { SwitchToCarSelection(); });
    RegisterMethod("SwitchToMainMenu", [this] { SwitchToMainMenu(); });
}

void TouchOrClickHandler::OnPressStart() {
    pressTime = 0;
    isPressing = true;
    longPressTriggered = false;
    engine::Log::Info("Press started");
}

void TouchOrClickHandler::Update() {
    // Once the long press has fired, the timer stands still until the next OnPressStart, so
    // holding on does not fire it again.
    if (!isPressing || longPressTriggered) return;
    pressTime += engine::Time::unscaledDeltaTime();
    if (pressTime >= longPressDuration) PerformLongPressAction();
}

void TouchOrClickHandler::PerformLongPressAction() {
    engine::Log::Info("Long press action performed!");
    longPressTriggered = true;
    OnLongPressAction.Invoke();
    if (kX_ShowroomCamera) kX_ShowroomCamera->EnableDragOrbit(true);
    if (mmCam) mmCam->SetActive(false);
}

void TouchOrClickHandler::OnPressEnd() {
    pressTime = 0;
    isPressing = false;
    // A short press never took the view, so there is no camera to reset and no end event to send.
    if (!longPressTriggered) {
        engine::Log::Info("Press ended (short press)");
        return;
    }
    longPressTriggered = false;  // a second release gives nothing back twice
    if (kX_ShowroomCamera) {
        kX_ShowroomCamera->EnableDragOrbit(false);
        kX_ShowroomCamera->ResetOrbit();
    }
    if (mmCam) mmCam->SetActive(true);
    engine::Log::Info("Press ended after long press");
    OnPressEndAction.Invoke();
}

void TouchOrClickHandler::OnDisable() {
    if (isPressing) OnPressEnd();
}
