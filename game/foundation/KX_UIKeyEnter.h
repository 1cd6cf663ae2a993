// A keyboard or controller shortcut for a button: when the named input button goes down, the
// button's click listeners run, as a tap on it would. Like a tap, the shortcut does nothing while
// the button cannot be tapped: not interactable (itself or through a canvas group), covered by
// something on top (a popup's dim), or while input is blocked (a scene transition). So Escape on
// the pause button does not pause again through the open pause popup, and a held Enter cannot
// start a second career launch during the fuel animation.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

class KX_UIKeyEnter : public engine::Behaviour {
public:
    std::string inputName = "Submit";
    engine::Ref<engine::Button> button;

    // True when a tap at the button's centre would reach it.
    bool ButtonReachable() const;

    void Start() override;
    void Update() override;
};
