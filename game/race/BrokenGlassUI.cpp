/*
 * ShowBrokenGlassEffect restarts three independent tweens: the glass fade, the HUD shake and the
 * time-scale dip. Each keeps its handle in a member, so a new hit can find what the last one left
 * running and take over its resting state instead of reading a half-way value.
 */
#include "game/race/BrokenGlassUI.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/UserData.h"

void BrokenGlassUI::Awake() {
    if (glassImage) glassImage->gameObject()->SetActive(false);
}

void BrokenGlassUI::ShowBrokenGlassEffect() {
    if (!glassImage) return;
    engine::Image* glass = glassImage.get();
    // The old fade must go first: its completion would hide the glass in the middle of the new
    // effect.
    if (fade_.IsActive()) fade_.Kill();
    glass->gameObject()->SetActive(true);
    glass->color = engine::Color::white();
    engine::AudioManager::Play(kGlassSound, 1, 1);

    if (engine::RectTransform* hud = screenShakeEffect.get()) {
        // The rest position is read only when no shake runs; read during one, it would store a
        // displaced HUD as its home.
        if (shake_.IsActive())
            shake_.Kill(true);  // a shake ends where it began
        else
            shakeRest_ = hud->anchoredPosition();
        hud->SetAnchoredPosition(shakeRest_);
        shake_ = engine::TweenShakeAnchorPos(hud, shakeDuration, {shakeStrength, shakeStrength}, shakeVibrato,
                                             90, false, true, true);
    }

    // The slow-down, on real time. A hit during the slow-down of the previous one keeps what that one
    // will give back.
    float restore = engine::Time::timeScale();
    // Example: a hit at scale 0.3 stores 0.3 and sets 0.5. A second hit during the dip reads 0.5,
    // but takes 0.3 from dipRestore_.
    if (dip_.IsActive()) {
        restore = dipRestore_;
        dip_.Kill();
    }
    dipRestore_ = restore > 0 ? restore : 1.0f;
    engine::Time::SetTimeScale(kDipScale);
    dip_ = engine::Tweens::DelayedCall(
               timeScaleEffectDuration,
               [this] {
                   if (engine::Time::timeScale() == kDipScale) engine::Time::SetTimeScale(dipRestore_);
               },
               true)
               .LinkTo(this);

    fade_ = engine::TweenFade(glass, 0.0f, fadeOutDuration).OnComplete([glass] {
        glass->gameObject()->SetActive(false);
    });
}
