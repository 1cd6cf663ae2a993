/*
 * Runs a popup's opening and closing as tweens on the real-time clock. Open and Close save the
 * images' own sprites if needed, kill the running tweens, set the sweep look and start new sweeps;
 * completion callbacks do the later steps, from the flash and sprite restore to showing the
 * content or deactivating the popup. Tweens go through Track, because StopAnimations reaches only
 * those listed in running_. The first-run flags let code open or close the popup before Start
 * without losing its sprites or its state.
 */
#include "game/foundation/AnimationBase.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/UserData.h"

AnimationBase::AnimationBase() {
    RegisterMethod("Open", [this] { Open(); });
    RegisterMethod("Close", [this] { Close(); });
    RegisterMethod("CloseInstant", [this] { CloseInstant(); });
}

void AnimationBase::RememberSprites() {
    originalSprites.clear();
    // An empty slot still adds an entry, which keeps the indices equal to those of imageArray;
    // FlashImage relies on that.
    for (auto& image : imageArray)
        originalSprites.push_back(image ? image->sprite : std::string());
}

// Opening and closing overwrite the sprites with initialImage, so the originals must be saved
// before the first such call and not taken again afterwards. Once Start has run this does nothing.
void AnimationBase::TakeSpritesBeforeFirstRun() {
    if (ranFirst_) return;
    if (!spritesTaken_) RememberSprites();
    spritesTaken_ = true;
    usedBeforeFirstRun_ = true;
}

void AnimationBase::Start() {
    // Set first, so that the CloseInstant below does not count as a use before the first run.
    ranFirst_ = true;
    if (!spritesTaken_) RememberSprites();
    spritesTaken_ = true;
    // A popup that code opened (or closed) before this first run keeps that state.
    if (!usedBeforeFirstRun_) CloseInstant();
}

void AnimationBase::StopAnimations() {
    for (auto& t : running_)
        t.Kill();
    running_.clear();
}

void AnimationBase::WarnEmptyEntry(size_t index) {
    if (warnedEmptyEntry_) return;
    warnedEmptyEntry_ = true;
    engine::Log::Warning("Popup {0}: content entry {1} is not set; it is skipped", name(), index);
}

void AnimationBase::Open() {
    TakeSpritesBeforeFirstRun();
    StopAnimations();
    gameObject()->SetActive(true);
    engine::AudioManager::Play(kOpenSound, 1, 1, 0, kMixerGroup);
    for (auto& image : imageArray) {
        if (!image) continue;
        image->sprite = initialImage;
        image->color = targetColor;
        image->SetFillAmount(0);
    }
    AnimateImages();
}

void AnimationBase::AnimateImages() {
    int last = static_cast<int>(imageArray.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        auto* image = imageArray[static_cast<size_t>(i)].get();
        if (!image) continue;
        // With a delay of 0.1 and a duration of 0.3, image 2 starts after 0.2 seconds and is full
        // after 0.5.
        Track(engine::TweenFillAmount(image, 1, animationDuration)
                  .SetDelay(imageAnimationDelay * static_cast<float>(i))
                  .SetEase(animationEase)
                  .SetUpdate(engine::TweenClock::Real)
                  .LinkTo(this)
                  .OnComplete([this, i, last] {
                      FlashImage(i);
                      // The content appears as the last image's flash starts, not after it.
                      if (i == last) EnableGameObjects();
                  }));
    }
}

void AnimationBase::FlashImage(int index) {
    if (index < 0 || index >= static_cast<int>(imageArray.size())) return;
    auto* image = imageArray[static_cast<size_t>(index)].get();
    if (!image) return;
    Track(engine::TweenColor(image, engine::Color::white(), flashDuration)
              .SetUpdate(engine::TweenClock::Real)
              .LinkTo(this)
              .OnComplete([this, index] {
                  // The list may have changed during the flash.
                  const auto i = static_cast<size_t>(index);
                  if (i >= imageArray.size() || i >= originalSprites.size()) return;
                  if (auto* img = imageArray[i].get()) img->sprite = originalSprites[i];
              }));
}

void AnimationBase::EnableGameObjects() {
    for (size_t i = 0; i < gameObjectArray.size(); ++i) {
        if (gameObjectArray[i])
            gameObjectArray[i]->SetActive(true);
        else
            WarnEmptyEntry(i);
    }
}

void AnimationBase::Close() {
    TakeSpritesBeforeFirstRun();
    StopAnimations();
    engine::AudioManager::Play(kCloseSound, 1, 1, 0, kMixerGroup);
    for (auto& obj : gameObjectArray)
        if (obj) obj->SetActive(false);
    // The fill amount is left alone, unlike in CloseInstant, so a popup closed halfway through its
    // opening shuts from the fill it had reached.
    for (auto& image : imageArray) {
        if (!image) continue;
        image->sprite = initialImage;
        image->color = targetColor;
    }
    ReverseImageAnimation();
}

void AnimationBase::ReverseImageAnimation() {
    for (auto& image : imageArray) {
        if (!image) continue;
        // There is no delay per image: they shut together, and the first completion already
        // deactivates the popup.
        Track(engine::TweenFillAmount(image.get(), 0, animationDuration)
                  .SetEase(animationEase)
                  .SetUpdate(engine::TweenClock::Real)
                  .LinkTo(this)
                  .OnComplete([this] { gameObject()->SetActive(false); }));
    }
}

// Reaches the closed state directly, with no sound and no tween, which is why Start can use it to
// hide a popup unnoticed.
void AnimationBase::CloseInstant() {
    TakeSpritesBeforeFirstRun();
    StopAnimations();
    gameObject()->SetActive(false);
    for (auto& obj : gameObjectArray)
        if (obj) obj->SetActive(false);
    for (auto& image : imageArray) {
        if (!image) continue;
        image->sprite = initialImage;
        image->color = targetColor;
        image->SetFillAmount(0);
    }
}
