// Draws a primitive shape with a list of materials. Headless it is data only.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class PrimitiveMesh { Box, Plane, Cylinder, Sphere, Capsule, Quad, Wedge };

class MeshRenderer : public Renderer {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // Size of the primitive in local units before the transform's scale (a unit box is 1x1x1).
    Vector3 size = Vector3::one();
    Vector3 offset;

    Bounds bounds() const override;
};

}  // namespace engine
