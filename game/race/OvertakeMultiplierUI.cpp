/*
 * Turns near-miss events into a popup that escalates while the streak lasts. Each event raises the
 * count, kills whatever sequences still run and starts again from Overtake, which leads to Flash
 * and from there to FadeOut. The count is cleared only when FadeOut reaches its end, so a near
 * miss at any earlier point continues the streak. The three stored sequences exist so that the
 * next near miss can cut them off.
 */
#include "game/race/OvertakeMultiplierUI.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace {
const char* const kStreakSounds[] = {"NEAR MISS SOUND 1-652fbba2-ab97-44d6-af68-8616228ad4e0",
                                     "NEAR MISS SOUND 2-f1b36923-dc3e-4b86-97aa-1d921ade5c40",
                                     "NEAR MISS SOUND 3-f76dac2a-92de-4a9e-992c-ad19bb6ba2da",
                                     "NEAR MISS SOUND 4-04f5873b-eb15-49e5-b3b7-754dbb3dd746",
                                     "NEAR MISS SOUND 5-afecc38e-fe15-4276-9438-902f3cb56c06",
                                     "NEAR MISS SOUND 6-d6c4da98-e5cb-4a77-b709-0f309e3b7fea",
                                     "NEAR MISS SOUND 7-c3645a29-a163-48f2-9cb0-aa84f71ad34b"};

// The sequences are still empty at the first near miss, hence the check before the kill.
void Kill(engine::Sequence& s) {
    if (s.IsActive()) s.Kill();
}
}  // namespace

// Maps the count to a table index, clamped at both ends: 0 and 1 give the first entry, 3 gives
// index 2, and 7 or 12 give index 6. Another sound needs both the 7 and the 6 changed.
std::string OvertakeMultiplierUI::SoundFor(int count) {
    if (count < 1) count = 1;
    return kStreakSounds[count >= 7 ? 6 : count - 1];
}

void OvertakeMultiplierUI::Awake() {
    KX_PlayerHandler::OnNearMiss.Add(this, &OvertakeMultiplierUI::KX_PlayerHandler_OnNearMiss);
}

// The event is static and outlives this component, so the handler added in Awake has to be taken
// off here.
void OvertakeMultiplierUI::OnDestroy() {
    KX_PlayerHandler::OnNearMiss.Remove(this, &OvertakeMultiplierUI::KX_PlayerHandler_OnNearMiss);
}

void OvertakeMultiplierUI::Start() {
    // The scene colours are read before any flash can change them; Overtake and Flash both return
    // the images to these values.
    if (image1) originalColor1 = image1->color;
    if (image2) originalColor2 = image2->color;
    if (multiplierText) multiplierText->SetAlpha(0);
    Hide();
}

void OvertakeMultiplierUI::Hide() {
    if (multiplierText) multiplierText->gameObject()->SetActive(false);
    if (image1) image1->gameObject()->SetActive(false);
    if (image2) image2->gameObject()->SetActive(false);
}

void OvertakeMultiplierUI::KX_PlayerHandler_OnNearMiss(KX_PlayerHandler*, int,
                                                       KX_UIDynamicScoreDisplayer::Side) {
    Overtake();
}

void OvertakeMultiplierUI::Overtake() {
    ++currentMultiplier;
    Kill(currentSequence);
    Kill(flashSequence);
    // Killing the fade-out also drops its closing callback, which would otherwise hide the new
    // popup and set the streak back to 0.
    Kill(fadeOutSequence);
    if (image1) {
        // A killed flash or fade leaves the image at some in-between colour and alpha, so the
        // colour is put back before it is shown.
        image1->color = originalColor1;
        image1->gameObject()->SetActive(true);
    }
    if (image2) {
        image2->color = originalColor2;
        image2->gameObject()->SetActive(true);
    }
    if (multiplierText) {
        engine::Text* text = multiplierText.get();
        text->text = std::to_string(currentMultiplier) + "x";
        text->gameObject()->SetActive(true);
        text->transform()->SetLocalScale({3, 3, 3});
        text->SetAlpha(0);
        // With the default 0.5 s this is 0.125 s.
        const float pop = animationDuration * 0.25f;
        currentSequence = engine::Tweens::NewSequence();
        currentSequence.Append(engine::TweenFade(text, 1.0f, animationDuration))
            .Insert(0, engine::TweenScale(text->transform(), 1.2f, pop).SetEase(engine::Ease::OutBack))
            .Insert(0, engine::TweenScale(text->transform(), 1.0f, pop).SetEase(engine::Ease::InOutQuad))
            .LinkTo(this)
            .OnStart([this] {
                engine::Log::Info("Animation started");
                Flash();
            })
            .OnComplete([] { engine::Log::Info("Animation completed"); })
            .OnKill([] { engine::Log::Info("Animation killed"); });
    } else {
        // Without a text there is no first sequence whose start could trigger the flash, so it is
        // called directly.
        Flash();
    }
    engine::AudioManager::Play(SoundFor(currentMultiplier), 1, 1);
}

void OvertakeMultiplierUI::Flash() {
    engine::Log::Info("Flashing images and text");
    const engine::Color textColor = multiplierText ? multiplierText->color : engine::Color::white();
    flashSequence = engine::Tweens::NewSequence();
    bool first = true;
    // The first tween of each half is appended and the others run beside it. The flag, rather than
    // a fixed first element, lets either image or the text be missing.
    auto join = [&](engine::Tween t) {
        if (first)
            flashSequence.Append(t);
        else
            flashSequence.Join(t);
        first = false;
    };
    if (image1) join(engine::TweenColor(image1.get(), engine::Color::white(), flashDuration));
    if (image2) join(engine::TweenColor(image2.get(), engine::Color::white(), flashDuration));
    if (multiplierText) join(engine::TweenColor(multiplierText.get(), engine::Color::white(), flashDuration));
    // Resetting the flag makes the next tween an append, so the way back begins only after the way
    // to white has finished.
    first = true;
    if (image1) join(engine::TweenColor(image1.get(), originalColor1, flashDuration));
    if (image2) join(engine::TweenColor(image2.get(), originalColor2, flashDuration));
    if (multiplierText) join(engine::TweenColor(multiplierText.get(), textColor, flashDuration));
    // The fade-out is chained to the flash and not to the text's fade-in. With the defaults that
    // makes 0.2 + 0.2 s of flash, 1 s of hold and 2 s of fade.
    flashSequence.AppendCallback([this] { FadeOut(); }).LinkTo(this);
}

void OvertakeMultiplierUI::FadeOut() {
    fadeOutSequence = engine::Tweens::NewSequence();
    fadeOutSequence.AppendInterval(stayDelay);
    bool first = true;
    auto join = [&](engine::Tween t) {
        if (first)
            fadeOutSequence.Append(t);
        else
            fadeOutSequence.Join(t);
        first = false;
    };
    if (multiplierText) join(engine::TweenFade(multiplierText.get(), 0.0f, multiplierDuration));
    if (image1) join(engine::TweenFade(image1.get(), 0.0f, multiplierDuration));
    if (image2) join(engine::TweenFade(image2.get(), 0.0f, multiplierDuration));
    fadeOutSequence
        .AppendCallback([this] {
            Hide();
            currentMultiplier = 0;
        })
        .LinkTo(this);
}
