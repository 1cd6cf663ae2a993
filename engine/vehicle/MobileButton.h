// One on-screen control of the car (a pedal or a steering button): its pressed state. The game's HUD
// widgets press and release it; the keyboard and gamepad bindings set the same state.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class MobileButton : public Behaviour {
public:
    bool pressed = false;

    void Press() { pressed = true; }
    void Release() { pressed = false; }
    void Toggle() { pressed = !pressed; }
};

}  // namespace engine
