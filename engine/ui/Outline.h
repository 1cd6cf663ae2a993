// An outline drawn around the graphic on the same object while enabled.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Outline : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

}  // namespace engine
