// Puts the menu material or the race material into one slot of the renderer on its object,
// by the active scene (build index 0 or less is the menu).
#pragma once

#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class MaterialController : public engine::Behaviour {
public:
    std::optional<engine::Material> menuMaterial;
    std::optional<engine::Material> gamePlayMaterial;
    int materialIndex = 0;
    int sceneIndex = 0;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void Start() override;
};
