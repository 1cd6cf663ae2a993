// Fades one canvas group linearly between two alpha values on game time; a new request replaces
// the running one.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

class CanvasGroupFader : public engine::Behaviour {
public:
    CanvasGroupFader();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fadeDuration = 1;

    void FadeIn();              // 0 to 1
    void FadeOut();             // 1 to 0
    void FadeOut(float alpha);  // 1 to alpha
    engine::Routine FadeCoroutine(float startAlpha, float endAlpha);

private:
    void Fade(float startAlpha, float endAlpha);
};
