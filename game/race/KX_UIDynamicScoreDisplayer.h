// The floating near-miss score pop-up. Only the side enum lives here for now: the player car tags
// every near miss with the side it was passed on, and the pop-up places itself by it.
#pragma once

#include "engine/core/Component.h"

class KX_UIDynamicScoreDisplayer : public engine::Behaviour {
public:
    enum class Side { Left = 0, Right = 1, Center = 2 };
};
