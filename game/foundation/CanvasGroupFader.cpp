/*
 * Runs a linear alpha fade as a coroutine on this component. The public fades only choose the end
 * values and go through one shared start routine, which checks the group and stops the previous
 * fade first.
 */
#include "game/foundation/CanvasGroupFader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

CanvasGroupFader::CanvasGroupFader() {
    RegisterMethod("FadeIn", [this] { FadeIn(); });
    RegisterMethod("FadeOut", [this](const engine::MethodArg& arg) {
        // A numeric argument becomes the end alpha; an argument of another kind, or none, fades to
        // 0.
        if (std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg))
            FadeOut(engine::ArgAs<float>(arg));
        else
            FadeOut();
    });
}

void CanvasGroupFader::FadeIn() {
    Fade(0, 1);
}
void CanvasGroupFader::FadeOut() {
    Fade(1, 0);
}
void CanvasGroupFader::FadeOut(float alpha) {
    Fade(1, alpha);
}

void CanvasGroupFader::Fade(float startAlpha, float endAlpha) {
    if (!canvasGroup) {
        engine::Log::Error("CanvasGroup is not assigned.");
        return;
    }
    if (!gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    StartCoroutine(FadeCoroutine(startAlpha, endAlpha));
}

engine::Routine CanvasGroupFader::FadeCoroutine(float startAlpha, float endAlpha) {
    float elapsed = 0;
    if (canvasGroup) canvasGroup->alpha = startAlpha;
    // A duration of 0 or less skips the loop, which avoids the division and jumps to the end
    // value. For FadeOut(0.25) over 1 s, alpha at 0.5 s is 1 - 0.75 * 0.5 = 0.625.
    while (elapsed < fadeDuration) {
        elapsed += engine::Time::deltaTime();
        if (!canvasGroup) co_return;
        canvasGroup->alpha =
            startAlpha + (endAlpha - startAlpha) * engine::Mathf::Clamp01(elapsed / fadeDuration);
        co_await engine::NextFrame{};
    }
    if (canvasGroup) canvasGroup->alpha = endAlpha;
}
