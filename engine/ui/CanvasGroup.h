// Alpha and touch settings for a whole subtree. Groups multiply down the tree: a graphic's drawn
// alpha is its colour's alpha times every group's alpha above it (up to and including a group with
// ignoreParentGroups); it takes touches only when every such group blocks raycasts, and selectables
// are interactable only when every such group is.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;  // 0..1 (the renderer clamps)
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups from `go` up to the canvas root allow (disabled groups count as absent).
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
};

}  // namespace engine
