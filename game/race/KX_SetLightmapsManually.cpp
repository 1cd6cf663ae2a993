/*
 * Pairs the renderers of two objects by their place in the search order and copies the baked-light
 * slot across each pair.
 */
#include "game/race/KX_SetLightmapsManually.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

using namespace engine;

void KX_SetLightmapsManually::AlignLightmaps(const GameObject& reference, GameObject& target) {
    auto from = reference.GetComponentsInChildren<Renderer>(true);
    auto to = target.GetComponentsInChildren<Renderer>(true);
    if (to.size() > from.size())
        Log::Warning("{0} has {1} renderers but {2} has only {3}; the rest keep their lightmaps",
                     target.name(), to.size(), reference.name(), from.size());
    // Stops at the shorter list, so neither index can run past its end and an empty list copies
    // nothing.
    for (size_t i = 0; i < to.size() && i < from.size(); ++i) {
        to[i]->lightmapIndex = from[i]->lightmapIndex;
        to[i]->lightmapScaleOffset = from[i]->lightmapScaleOffset;
    }
}
