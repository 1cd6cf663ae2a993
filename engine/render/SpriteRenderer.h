// A flat picture in the world (pick-up icons): a sprite name, a colour and a size in world units.
// It faces the camera when `billboard` is set, else it lies in the object's x-y plane.
#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color = Color::white();
    Vector2 size{1, 1};
    bool billboard = true;
    bool flipX = false;
    bool flipY = false;

    Bounds bounds() const override;
};

}  // namespace engine
