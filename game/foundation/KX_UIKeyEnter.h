// A keyboard or controller shortcut for a button: when the named input button goes down, the
// button's click listeners run (as a click would, whatever its interactable state).
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

class KX_UIKeyEnter : public engine::Behaviour {
public:
    std::string inputName = "Submit";
    engine::Ref<engine::Button> button;

    void Start() override;
    void Update() override;
};
