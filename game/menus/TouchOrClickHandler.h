// A press on the title screen's free area: held for longPressDuration it becomes a long press,
// which hands the view to the showroom's orbit camera (drag orbit on, the menu's view `mmCam` off)
// so the player can turn the car on show; the end of that press gives the view back and puts the
// camera back in its first pose. A short press changes nothing but the press state.
//
// The press hooks are called by the press area's pointer events (scene data); the hold is counted
// here in real time, so it runs while the game's time stands still too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class KX_ShowroomCamera;

class TouchOrClickHandler : public engine::Behaviour {
public:
    engine::Event<> OnLongPressAction;
    engine::Event<> OnPressEndAction;  // a long press ended
    engine::Ref<KX_ShowroomCamera> kX_ShowroomCamera;
    engine::Ref<engine::GameObject> mmCam;  // the menu's view, off during a long press
    float longPressDuration = 2;            // seconds
    float pressTime = 0;
    bool isPressing = false;
    bool longPressTriggered = false;
    bool isInMainMenu = true;  // the title screen (true) or the garage (false) is showing

    TouchOrClickHandler();

    void OnPressStart();
    void PerformLongPressAction();
    void OnPressEnd();
    void SwitchToCarSelection() { isInMainMenu = false; }
    void SwitchToMainMenu() { isInMainMenu = true; }

    void Update() override;
    // A press area hidden while held never hears the release: the press ends with it.
    void OnDisable() override;
};
