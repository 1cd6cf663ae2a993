// A full menu screen that stays in the scene: opening and closing tween its anchored position,
// scale and (optionally) its canvas group's alpha on game time, and opening staggers its buttons,
// cards and text tweens in. A panel never deactivates its own object.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenAnimation.h"

class BasePanel : public engine::Behaviour {
public:
    BasePanel();

    // ---- scene data ----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> scaleObjects;  // pop to full size one after another
    engine::ActionList<> OnStartPanel;                          // raised at the end of Open
    engine::ActionList<> OnEndPanel;                            // raised at the end of Close
    float cardTime = 0.05f;                                     // wait before each card comes in
    std::vector<engine::Ref<engine::CanvasGroup>> transitionCards;
    std::vector<engine::Ref<engine::TweenAnimation>> tweens;  // restarted one after another
    bool doFade = true;
    float fadeTime = 0.5f;
    engine::Vector2 targetPos;      // anchored position when closed
    engine::Vector2 startPosition;  // anchored position when open
    float targetScale = 1;          // scale when closed
    float startScale = 1;           // scale when open

    // ---- run time ------------------------------------------------------------------------------
    bool active = false;  // the panel counts as open
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Takes the panel's own rectangle and canvas group. Subclasses call this first.
    void Start() override;

    // No effect when already open (closed). Both raise their event at once; the tweens finish later.
    virtual void Open();
    virtual void Close();

    // Hooks for scene data.
    void ScaleIn();
    void ScaleOut();
    engine::Routine FadeIn();
    engine::Routine FadeOut();

    engine::Routine ButtonScale();
    engine::Routine ShowCards();
    engine::Routine ShowText();

private:
    // The rectangle and group, taken now if the panel is used before its first run.
    bool TakeParts();
};
