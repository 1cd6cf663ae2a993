// The full-screen fade: one cover image made opaque to hide a scene change and clear again after.
// Fades are awaitable; starting a fade (or an instant cover or clear) cancels the one that runs,
// whose awaiting caller then resumes normally at its next frame. Covering runs on real time and
// blocks touches from its start; clearing runs on game time and unblocks at its end. A superseded
// fade leaves touch blocking to the fade that replaced it.
#pragma once

#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/foundation/Singleton.h"

class FadeUI : public Singleton<FadeUI> {
public:
    FadeUI();

    engine::Ref<engine::Image> fadeImage;  // the image on this object when unset
    float fadeDuration = 1;                // seconds, when the caller gives none
    engine::Tween activeTween;             // the alpha tween of the running fade
    std::optional<engine::CancellationSource> fadeCancellationTokenSource;

    void Awake() override;

    // Covers the screen; returns once covered, or once this fade was superseded.
    engine::Task<> FadeIn(std::optional<float> duration = std::nullopt);
    // Clears the screen (game time).
    engine::Task<> FadeOut(std::optional<float> duration = std::nullopt);
    // Covers, then clears, each half of the duration.
    engine::Task<> FadeInOut(std::optional<float> duration = std::nullopt);
    void FadeInInstant();
    void FadeOutInstant();
    void CancelCurrentFade();
    // Polls the tween once per frame until it ends; ends as cancelled (OperationCanceledException)
    // when the token is cancelled while the tween still runs.
    engine::Task<> RunTween(engine::Tween tween, engine::CancellationToken cancellationToken);

private:
    bool IsCurrent(const engine::CancellationToken& token) const;
    void SetBlocking(bool block);
};
