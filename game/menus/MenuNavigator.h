// Keyboard and game-controller use of the menu: the arrows (d-pad, stick) move a focus frame between
// the buttons a touch could reach, Enter (pad A) presses the focused one, Escape (pad B) goes back:
// it closes an open popup first, else it presses the top bar's back button.
//
// The top bar's back button is shown only while there is a screen to go back to.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/AnimationBase.h"

class MainMenuUI;
class TopBarUI;

class MenuNavigator : public engine::Behaviour {
public:
    engine::Ref<MainMenuUI> mainMenuUI;
    engine::Ref<TopBarUI> topBarUI;
    std::vector<engine::Ref<AnimationBase>> popups;           // closed first by Back
    std::vector<engine::Ref<engine::GameObject>> closeables;  // message boxes hidden by Back
    std::vector<engine::Ref<engine::Button>> preferred;       // focused first, in this order
    engine::Ref<engine::RectTransform> focusFrame;            // put just behind the focused button

    void Start() override;
    void Update() override;

    // Moves the focus one step; (1, 0) is right, (0, 1) up. Focuses a first button when none is.
    void Move(engine::Vector2 direction);
    // Presses the focused button; false when none can be pressed.
    bool Submit();
    // Closes a popup, else goes back one screen; false when there was nothing to go back from.
    bool Back();
    engine::Button* focused() const { return focused_.get(); }
    // Buttons a press could reach now (on screen, interactable, not covered).
    static std::vector<engine::Button*> Reachable();

private:
    void Focus(engine::Button* b);
    void UpdateBackButton();
    engine::Ref<engine::Button> focused_;
    float prevH_ = 0, prevV_ = 0;
};
