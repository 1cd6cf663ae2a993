// The primitive shapes of MeshRenderer as triangle lists, one unit in size and centred on the
// origin (a plane lies flat at y = 0, a quad stands at z = 0 facing -z). Front faces wind
// counter-clockwise on the screen for the engine's axes (x right, y up, z forward).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace window {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// `capsuleAspect` is height over diameter for capsules (at least 1); other shapes ignore it.
MeshData BuildPrimitive(engine::PrimitiveMesh shape, float capsuleAspect = 2.0f);

}  // namespace window
