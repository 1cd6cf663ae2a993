/*
 * Moves the glow through three phases held in glowSequence: a looping pulse, a shrink while the
 * pedal is down, and a burst on release that leads back to the pulse. Each phase kills the one
 * before it, so two sequences do not pull at the same scale and alpha. The pedal's click is wired
 * apart from press and release and uses up the stored action.
 */
#include "game/race/StartBoostUI.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

void StartBoostUI::Start() {
    if (raceButton) {
        engine::GameObject* pedal = raceButton->gameObject();
        auto* trigger = pedal->GetComponent<engine::EventTrigger>();
        if (!trigger) trigger = pedal->AddComponent<engine::EventTrigger>();
        trigger->onPointerDown.AddListener(this, [this](const engine::PointerEventData&) { PointerDown(); });
        trigger->onPointerUp.AddListener(this, [this](const engine::PointerEventData&) { PointerUp(); });
        clickToken_ = raceButton->onClick.AddListener(this, [this] {
            if (!oneShot_) return;
            // The action is taken out and the slot cleared before the call, so an action that
            // stores a new one through OnPedalPress does not have it wiped afterwards.
            auto action = std::move(oneShot_);
            oneShot_ = nullptr;
            action();
        });
    }
    Hide();
    StartPulse();
}

void StartBoostUI::OnPedalPress(std::function<void()> action) {
    // A second call before the click replaces the action still waiting.
    oneShot_ = std::move(action);
}

void StartBoostUI::KillGlow() {
    if (glowSequence.IsActive()) glowSequence.Kill();
}

void StartBoostUI::StartPulse() {
    if (!glowImage) return;
    KillGlow();
    engine::Transform* glow = glowImage->transform();
    engine::Image* image = glowImage.get();
    // A release leaves the glow at scale 1.5 and alpha 0, so both are reset before the pulse
    // starts from them.
    glow->SetLocalScale(engine::Vector3::one());
    image->SetAlpha(1);
    glowSequence = engine::Tweens::NewSequence();
    glowSequence.Append(engine::TweenScale(glow, 1.5f, 1.0f).SetEase(engine::Ease::OutQuad))
        .Join(engine::TweenFade(image, 0.0f, 1.0f))
        .SetLoops(-1, engine::LoopType::Restart)
        .LinkTo(this)
        .OnStepComplete([glow, image] {
            // A pass ends large and invisible; this puts the glow back for the next one.
            glow->SetLocalScale(engine::Vector3::one());
            image->SetAlpha(1);
        });
}

void StartBoostUI::PointerDown() {
    isHolding = true;
    KillGlow();
    // Only the scale is tweened here; the alpha is not touched.
    if (glowImage)
        glowSequence = engine::Tweens::NewSequence()
                           .Append(engine::TweenScale(glowImage->transform(), 0.8f, scaleTweenDuration)
                                       .SetEase(engine::Ease::OutQuad))
                           .LinkTo(this);
}

void StartBoostUI::PointerUp() {
    isHolding = false;
    KillGlow();
    if (!glowImage) return;
    // The release and the wait before the pulse come back are one sequence, so that a new press in
    // the wait kills them both.
    glowSequence = engine::Tweens::NewSequence();
    // With the default durations the burst takes 0.2 s and the wait 0.5 s, so the pulse returns
    // 0.7 s after the release.
    glowSequence
        .Append(engine::TweenScale(glowImage->transform(), 1.5f, scaleTweenDuration)
                    .SetEase(engine::Ease::OutQuad))
        .Join(engine::TweenFade(glowImage.get(), 0.0f, scaleTweenDuration))
        .AppendInterval(restartDelay)
        .AppendCallback([this] { StartPulse(); })
        .LinkTo(this);
}

void StartBoostUI::OnDisable() {
    // Hidden while held (the race starts under the finger): the pedal no longer holds.
    isHolding = false;
}

void StartBoostUI::OnDestroy() {
    // The flag is shared by the class and outlives this object, so a hold must not carry over into
    // the next race.
    isHolding = false;
    KillGlow();
    if (raceButton) raceButton->onClick.RemoveListener(clickToken_);
}
