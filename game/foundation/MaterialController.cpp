/*
 * Runs once at start: picks a material by the active scene's build index and puts it into one
 * slot, changing nothing when a check fails.
 */
#include "game/foundation/MaterialController.h"

void MaterialController::Start() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
    sceneIndex = engine::SceneManager::GetActiveScene().buildIndex();
    if (!meshRenderer) return;
    auto materials = meshRenderer->materials;
    if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size())) return;
    const auto& chosen = sceneIndex <= 0 ? menuMaterial : gamePlayMaterial;
    if (!chosen) return;  // no material set for this scene
    materials[static_cast<size_t>(materialIndex)] = *chosen;
    // The slot was changed in a copy of the list, so the renderer changes on this assignment.
    meshRenderer->materials = materials;
}
