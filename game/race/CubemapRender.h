// A live reflection cube map: every frame the camera among the children renders the surroundings
// into a small cube texture that becomes the child reflection probe's texture. The window build
// draws no reflections, so the probe's picture is counted but not shown; the race scene carries
// none.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {
class Camera;
class ReflectionProbe;
}  // namespace engine

class CubemapRender : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> renderFromPosition;  // not used
    std::shared_ptr<engine::Cubemap> cubemap;
    engine::Ref<engine::Camera> cam;
    int cubeRes = 32;
    engine::Ref<engine::ReflectionProbe> probe;

    void Awake() override;
    void Update() override;
};
