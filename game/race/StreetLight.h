// Street lamps that go out by day.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class StreetLight : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> lights;
    void Start() override;
};
