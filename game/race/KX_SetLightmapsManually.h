// Copies baked-lighting slots from one object's renderers to another's, renderer by renderer, so
// that a road piece cloned at run time is lit like the piece it was cloned from.
#pragma once

namespace engine {
class GameObject;
}

class KX_SetLightmapsManually {
public:
    // Renderers are taken in hierarchy order (the object first). Target renderer i gets the
    // lightmap index and scale-and-offset of reference renderer i; renderers of the target beyond
    // the reference's count are left as they are (logged).
    static void AlignLightmaps(const engine::GameObject& reference, engine::GameObject& target);
};
