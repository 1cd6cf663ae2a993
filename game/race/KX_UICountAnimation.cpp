/*
 * Counts a label up from 0 to the number it held. GetNumber stores the number in originalValue and
 * has to run before Count, which only fetches the sound and sets actNow; Update then raises
 * targetValue until it arrives. At the end it flags the slide element as ended and disables
 * itself, so a count runs once.
 */
#include "game/race/KX_UICountAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/race/KX_UIButtonSlideAnimation.h"
#include "game/race/RaceSounds.h"
#include "game/race/RaceText.h"

KX_UICountAnimation::KX_UICountAnimation() {
    RegisterMethod("GetNumber", [this] { GetNumber(); });
    RegisterMethod("Count", [this] { Count(); });
}

void KX_UICountAnimation::Awake() {
    text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    if (text) originalText = text->text;
}

// Call this once per value: it overwrites the label with "0", so a second call would read 0 as the
// number to reach.
void KX_UICountAnimation::GetNumber() {
    if (!text) return;
    if (auto value = RaceText::ParseNumber(text->text)) {
        originalValue = static_cast<float>(*value);
    } else {
        engine::Log::Error("KX_UICountAnimation on {0}: \"{1}\" is not a number; counting to 0", name(),
                           text->text);
        originalValue = 0;
    }
    engine::Log::Info("=====================originalValue  {0}", originalValue);
    text->text = "0";
}

void KX_UICountAnimation::Count() {
    if (!countSound) {
        if (auto settings = KX_MolvaneProperties::Instance()) {
            if (auto* source = RaceSounds::Find(settings->countingPointsAudioClip, true, true)) {
                source->ignoreListenerPause = true;
                countSound = engine::Ref<engine::AudioSource>(source);
            }
        }
    }
    actNow = true;
}

void KX_UICountAnimation::Update() {
    if (!actNow || endedAnimation) return;
    if (countSound && !countSound->isPlaying()) countSound->Play();
    const float step = kSpeed * engine::Time::unscaledDeltaTime();
    // At 0.02 s per frame the step is 200, so 2500 is reached on the 13th update, with no
    // overshoot.
    targetValue = engine::Mathf::MoveTowards(targetValue, originalValue, step);
    if (text) text->text = RaceText::Fixed(targetValue, 0);
    // The difference is signed, so a negative number ends on the first update and its final value
    // is written straight away.
    if (originalValue - targetValue > 0.05f) return;

    if (countSound) countSound->Stop();
    if (text) text->text = RaceText::Fixed(originalValue, 0);
    if (auto* slide = GetComponentInParent<KX_UIButtonSlideAnimation>()) slide->endedAnimation = true;
    endedAnimation = true;
    SetEnabled(false);
}
