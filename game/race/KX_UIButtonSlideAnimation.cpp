/*
 * Slides a UI element from off screen to the place it had when it woke. Awake stores that place
 * and SetOffset moves the element away from it; Animate, called by OnEnable or from outside, sets
 * actNow, and Update then moves it back frame by frame. endedAnimation marks the end and is what a
 * following element waits for. With a counting label present, the slide hands over to it and the
 * label sets that flag.
 */
#include "game/race/KX_UIButtonSlideAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/race/KX_UICountAnimation.h"
#include "game/race/RaceSounds.h"

KX_UIButtonSlideAnimation::KX_UIButtonSlideAnimation() {
    RegisterMethod("SetOffset", [this] { SetOffset(); });
    RegisterMethod("Animate", [this] { Animate(); });
}

void KX_UIButtonSlideAnimation::Awake() {
    // The rest position must be read before SetOffset moves the element, since SetOffset and
    // Update both work from it.
    if (auto* rt = engine::RectTransform::Of(gameObject())) originalPosition = rt->anchoredPosition();
    SetOffset();
}

void KX_UIButtonSlideAnimation::OnEnable() {
    if (!actWhenEnabled) return;
    endedAnimation = false;
    SetOffset();
    Animate();
}

void KX_UIButtonSlideAnimation::SetOffset() {
    auto* rt = engine::RectTransform::Of(gameObject());
    if (!rt) return;
    switch (slideFrom) {
        case SlideFrom::Left:
            rt->SetAnchoredPosition({-kSideOffset, originalPosition.y});
            break;
        case SlideFrom::Right:
            rt->SetAnchoredPosition({kSideOffset, originalPosition.y});
            break;
        case SlideFrom::Top:
            rt->SetAnchoredPosition({originalPosition.x, kEdgeOffset});
            break;
        case SlideFrom::Buttom:
            rt->SetAnchoredPosition({originalPosition.x, -kEdgeOffset});
            break;
    }
}

void KX_UIButtonSlideAnimation::Animate() {
    if (!slideSound) {
        if (auto settings = KX_MolvaneProperties::Instance()) {
            if (auto* source = RaceSounds::Find(settings->labelSlideAudioClip, false, false)) {
                source->ignoreListenerPause = true;
                slideSound = engine::Ref<engine::AudioSource>(source);
            }
        }
    }
    actNow = true;
}

void KX_UIButtonSlideAnimation::Update() {
    if (endedAnimation) {
        if (!actWhenEnabled) SetEnabled(false);
        return;
    }
    if (!actNow) return;
    // Despite its name, this is the element that goes first: this one stays off screen until that
    // one has ended.
    if (playWhenThisEnds && !playWhenThisEnds->endedAnimation) return;
    auto* rt = engine::RectTransform::Of(gameObject());
    if (!rt) return;
    if (playSound && slideSound && !slideSound->isPlaying()) slideSound->Play();
    const engine::Vector2 p = rt->anchoredPosition();
    const engine::Vector2 gap = originalPosition - p;
    const float step = kSpeed * engine::Time::unscaledDeltaTime();
    const float len = gap.magnitude();
    // Moves by at most one step and lands exactly when the gap is no longer than that, which
    // prevents overshoot and a division by zero. At 0.02 s per frame a step is 100 units, so 2000
    // units take 20 frames.
    rt->SetAnchoredPosition(len <= step || len == 0 ? originalPosition : p + gap * (step / len));
    if ((originalPosition - rt->anchoredPosition()).magnitude() >= 0.05f) return;

    if (slideSound && slideSound->isPlaying()) slideSound->Stop();
    rt->SetAnchoredPosition(originalPosition);
    if (auto* counter = GetComponentInChildren<KX_UICountAnimation>()) {
        // Update comes back here each frame while the label counts; its actNow stays true, so the
        // count is started once.
        if (!counter->actNow) counter->Count();  // the count then ends this element
    } else {
        endedAnimation = true;
        if (!actWhenEnabled) SetEnabled(false);
    }
}
