// The black cover over the menu while the tutorial gate decides where the player goes.
#pragma once

#include "engine/core/Component.h"

class BlackImageUI : public engine::Behaviour {
public:
    BlackImageUI();
    void Hide();
};
