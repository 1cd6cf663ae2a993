// Show-and-hide base of simple widgets: shows a widget by activating its object, hides it by
// deactivating it.
#pragma once

#include "engine/core/Engine.h"

class UIDefault : public engine::Behaviour {
public:
    UIDefault();
    void Show();
    void Hide();
};
