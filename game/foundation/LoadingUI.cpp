/*
 * Carries LoadingManager's progress event to the screen: subscribed on enable, unsubscribed on
 * disable, with each value written to the fill image and the text, either of which may be unset.
 */
#include "game/foundation/LoadingUI.h"

#include "engine/core/Log.h"
#include "game/foundation/LoadingManager.h"

void LoadingUI::OnEnable() {
    LoadingManager::OnLoadingProgress.Add(this, &LoadingUI::UpdateLoadingUI);
}

void LoadingUI::OnDisable() {
    LoadingManager::OnLoadingProgress.Remove(this, &LoadingUI::UpdateLoadingUI);
}

void LoadingUI::UpdateLoadingUI(float progress) {
    if (loadingFillImage) loadingFillImage->SetFillAmount(progress);
    // Whole percent, halves to the even neighbour (12.5 shows 12).
    if (loadingText)
        loadingText->text = engine::Format("Loading... {0}%", engine::Mathf::RoundToInt(progress * 100));
}
