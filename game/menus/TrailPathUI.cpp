/*
 * Plays the fill of a path as a coroutine and reports its end through the shared OnFillComplete
 * event. StartFill tints the image, Fill drives the amount by game time, and Finish restores the
 * colour, also when there is no fill image.
 */
#include "game/menus/TrailPathUI.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/foundation/UserData.h"

void TrailPathUI::Awake() {
    image = GetComponent<engine::Image>();
}

void TrailPathUI::Start() {
    // StartFill may get here before the engine does; a second run would then store the fill colour
    // as the default.
    if (ranFirst_) return;
    ranFirst_ = true;
    if (image) defaultColor = image->color;
    if (!fillImage) engine::Log::Error("Fill Image is not assigned!");
}

void TrailPathUI::StartFill() {
    Start();
    if (image) image->color = fillColor;
    engine::AudioManager::Play(kFillSound, 1, 1);
    if (!fillImage) {
        // Nothing to fill: done at once, so that the map does not stay blocked.
        Finish();
        return;
    }
    StartCoroutine(Fill());
}

engine::Routine TrailPathUI::Fill() {
    if (fillImage) fillImage->SetFillAmount(0);
    float elapsed = 0;
    // At 0.35 s of 0.7 s the amount is 0.5; a duration of zero skips the loop and finishes at
    // once.
    while (elapsed < fillDuration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        if (fillImage) fillImage->SetFillAmount(std::clamp(elapsed / fillDuration, 0.0f, 1.0f));
    }
    Finish();
}

void TrailPathUI::Finish() {
    if (fillImage) fillImage->SetFillAmount(1);
    engine::AudioManager::Play(kUnlockSound, 1, 1);
    isPlayedOneTime = true;
    OnFillComplete.Invoke();
    if (image) image->color = defaultColor;
}
