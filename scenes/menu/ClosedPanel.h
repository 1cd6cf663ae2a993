// A menu screen as the builders make it: a full-screen node with a canvas group and the panel
// component, closed (invisible, taking no touches) until the panel queue opens it.
#pragma once

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "scenes/race/RaceUIWidgets.h"

template <class T>
T* ClosedPanel(const std::string& name, engine::Transform* canvas, float fadeTime = 0.3f) {
    engine::RectTransform* rt = raceui::Stretch(name, canvas);
    auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* panel = rt->gameObject()->AddComponent<T>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    panel->active = false;
    panel->fadeTime = fadeTime;
    return panel;
}
