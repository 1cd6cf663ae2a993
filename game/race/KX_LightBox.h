// A lamp whose box mesh glows with the colour and strength of its light.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Light;
class MeshRenderer;
}  // namespace engine

class KX_LightBox : public engine::Behaviour {
public:
    engine::Ref<engine::Light> _light;              // the light on the same object
    engine::Ref<engine::MeshRenderer> boxRenderer;  // the first mesh renderer among the children

    void Awake() override;
    void Update() override;
};
