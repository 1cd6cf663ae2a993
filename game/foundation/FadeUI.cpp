#include "game/foundation/FadeUI.h"

#include "engine/ui/UITweens.h"

FadeUI::FadeUI() {
    RegisterMethod("FadeIn", [this] { FadeIn().Forget(); });
    RegisterMethod("FadeOut", [this] { FadeOut().Forget(); });
    RegisterMethod("FadeInOut", [this] { FadeInOut().Forget(); });
    RegisterMethod("FadeInInstant", [this] { FadeInInstant(); });
    RegisterMethod("FadeOutInstant", [this] { FadeOutInstant(); });
}

void FadeUI::Awake() {
    Singleton<FadeUI>::Awake();
    if (!fadeImage) fadeImage = GetComponent<engine::Image>();
}

void FadeUI::SetBlocking(bool block) {
    if (fadeImage) fadeImage->raycastTarget = block;
}

bool FadeUI::IsCurrent(const engine::CancellationToken& token) const {
    // A fade is current while nobody cancelled its source (each new fade cancels the one before).
    return !token.IsCancellationRequested();
}

void FadeUI::CancelCurrentFade() {
    if (fadeCancellationTokenSource) {
        fadeCancellationTokenSource->Cancel();
        fadeCancellationTokenSource->Dispose();
    }
    fadeCancellationTokenSource.emplace();
    if (activeTween) activeTween.Kill();
    activeTween.reset();
}

engine::Task<> FadeUI::RunTween(engine::Tween tween, engine::CancellationToken cancellationToken) {
    co_await engine::BindTo(this);
    activeTween = tween;
    bool cancelled = false;
    while (tween.IsActive() && !tween.IsComplete()) {
        if (cancellationToken.IsCancellationRequested()) {
            tween.Kill();
            cancelled = true;
            break;
        }
        co_await engine::Yield();
    }
    if (activeTween == tween) activeTween.reset();
    if (cancelled) throw engine::OperationCanceledException();
}

engine::Task<> FadeUI::FadeIn(std::optional<float> duration) {
    co_await engine::BindTo(this);
    const auto life = lifeToken();
    if (!fadeImage) co_return;
    CancelCurrentFade();
    auto token = fadeCancellationTokenSource->Token();
    SetBlocking(true);
    auto tween = engine::TweenFade(fadeImage.get(), 1.0f, duration.value_or(fadeDuration))
                     .SetEase(engine::Ease::Linear)
                     .SetUpdate(engine::TweenClock::Real)
                     .LinkTo(this);
    try {
        co_await RunTween(tween, token);
    } catch (const engine::OperationCanceledException&) {
        if (!life->alive) throw;  // the fader is gone: nothing of it may be touched
    }
    // Covered, or superseded: either way the blocking stays as it is now. A superseded cover leaves
    // it to the fade (or instant change) that replaced it.
}

engine::Task<> FadeUI::FadeOut(std::optional<float> duration) {
    co_await engine::BindTo(this);
    const auto life = lifeToken();
    if (!fadeImage) co_return;
    CancelCurrentFade();
    auto token = fadeCancellationTokenSource->Token();
    auto tween = engine::TweenFade(fadeImage.get(), 0.0f, duration.value_or(fadeDuration))
                     .SetEase(engine::Ease::Linear)
                     .SetUpdate(engine::TweenClock::Game)
                     .LinkTo(this);
    const engine::Ref<FadeUI> self(this);
    try {
        co_await RunTween(tween, token);
    } catch (const engine::OperationCanceledException&) {
        if (!life->alive) throw;  // the fader is gone: nothing of it may be touched
    }
    // A scene change can destroy the fade while it runs (the tween then ends as cancelled).
    if (!self) co_return;
    if (IsCurrent(token)) SetBlocking(false);
}

engine::Task<> FadeUI::FadeInOut(std::optional<float> duration) {
    co_await engine::BindTo(this);
    const auto life = lifeToken();
    if (!fadeImage) co_return;
    CancelCurrentFade();
    auto token = fadeCancellationTokenSource->Token();
    float half = duration.value_or(fadeDuration) * 0.5f;
    const engine::Ref<FadeUI> self(this);
    try {
        auto cover = FadeIn(half);
        auto coverToken = fadeCancellationTokenSource->Token();
        co_await cover;
        if (!self || coverToken.IsCancellationRequested()) co_return;  // gone, or another fade took over
        co_await FadeOut(half);
    } catch (const engine::OperationCanceledException&) {
        if (!life->alive) throw;  // the fader is gone: nothing of it may be touched
        if (IsCurrent(token)) SetBlocking(false);
    }
}

void FadeUI::FadeInInstant() {
    if (!fadeImage) return;
    CancelCurrentFade();
    fadeImage->SetAlpha(1);
    SetBlocking(true);
}

void FadeUI::FadeOutInstant() {
    if (!fadeImage) return;
    CancelCurrentFade();
    fadeImage->SetAlpha(0);
    SetBlocking(false);
}
