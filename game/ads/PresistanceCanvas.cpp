/*
 * Keeps the first canvas to wake as the shared instance across scene loads, and activates a popup
 * when a reward calls for it.
 */
#include "game/ads/PresistanceCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

void PresistanceCanvas::Awake() {
    if (PresistanceCanvas* live = instance_.get(); live && live != this) {
        engine::Destroy(gameObject());
        // Leaving here keeps a duplicate from replacing the live instance.
        return;
    }
    instance_ = engine::Ref<PresistanceCanvas>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void PresistanceCanvas::Activate(const engine::Ref<engine::GameObject>& popup) {
    if (engine::GameObject* go = popup.get())
        go->SetActive(true);
    else
        engine::Log::Warning("PresistanceCanvas: the reward popup is missing");
}
