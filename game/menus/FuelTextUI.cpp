/*
 * Shows the fuel count and animates its text. Awake finds the text and records its font size,
 * which both size animations return to, so it has to run before them. The pulse also carries the
 * caller's callback, which is how a spend learns that its animation is over.
 */
#include "game/menus/FuelTextUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UITweens.h"

void FuelTextUI::Awake() {
    if (!countText) countText = GetComponent<engine::Text>();
    if (countText) originalFontSize = countText->fontSize;
}

bool FuelTextUI::HasText() {
    if (countText) return true;
    engine::Log::Error("FuelTextUI on {0}: the count text is not assigned or found", name());
    return false;
}

void FuelTextUI::UpdateText(int value) {
    if (countText) countText->text = std::to_string(value);
}

void FuelTextUI::AnimateFontSizeScaleUp() {
    if (!HasText()) return;
    // A repeated call replaces the running swell, so two swells do not write the font size
    // together.
    scaleTween_.Kill();
    engine::Text* text = countText.get();
    scaleTween_ = engine::TweenFontSize(text, targetFontSizeScale, animationDurationScale)
                      .SetEase(engine::Ease::OutSine)
                      .OnComplete([this] {
                          // There is no tween back: the size jumps to the original when the swell
                          // ends.
                          if (countText) countText->fontSize = originalFontSize;
                      });
}

void FuelTextUI::AnimateFontSizePingPong(std::function<void()> callback) {
    if (!HasText()) {
        // Nothing to animate: hand on at the next frame (the spend's listeners are set up by then).
        StartCoroutine(CallNextFrame(std::move(callback)));
        return;
    }
    pingPong_.Kill();
    engine::Text* text = countText.get();
    pingPong_ = engine::Tweens::NewSequence();
    pingPong_.Append(engine::TweenFontSize(text, targetFontSizePingPong, animationDurationPingPong)
                         .SetEase(engine::Ease::InOutSine));
    // Appended after the swell, so the pulse lasts twice animationDurationPingPong, 2 s by
    // default.
    pingPong_.Append(engine::TweenFontSize(text, originalFontSize, animationDurationPingPong)
                         .SetEase(engine::Ease::InOutSine));
    pingPong_.LinkTo(this).OnComplete([callback] {
        if (callback) callback();
    });
}

void FuelTextUI::PlayFadeOutAnim() {
    if (!fadeOutAnim || !countText) return;
    fadeOutAnim->Restart();
    // The text fades over the assigned animation's own duration; at the end its alpha returns to 1
    // so the number can be read again.
    engine::TweenFade(countText.get(), 0.0f, fadeOutAnim->duration).OnComplete([this] {
        if (countText) countText->color.a = 1;
    });
}

// The callback is taken by value so that it lives in the coroutine across the wait.
engine::Routine FuelTextUI::CallNextFrame(std::function<void()> callback) {
    co_await engine::NextFrame{};
    if (callback) callback();
}
