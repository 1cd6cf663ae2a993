// A popup: an object that is inactive while closed. Opening activates it, plays a sound and sweeps
// a row of images open on real time, each flashing white at the end of its sweep; after the last
// image the content appears. Closing plays a sound, hides the content, sweeps the images shut and
// deactivates the popup. Open and Close stop whatever sweep of this popup is still running, so a
// popup reopened during its closing sweep stays open, and one closed during its opening sweep
// does not show its content afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class AnimationBase : public engine::Behaviour {
public:
    static constexpr const char* kOpenSound = "popUpOpen-bd2bc65e-79c4-4f31-ae75-e6c734ce6f94";
    static constexpr const char* kCloseSound = "PopUpClose-2799c8b7-bc90-4eea-8d92-4512e20447c0";
    static constexpr const char* kMixerGroup = "PopUp";

    AnimationBase();

    // ---- scene data ----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::Image>> imageArray;            // swept open and shut; at least one
    std::string initialImage;                                      // sprite every image shows during a sweep
    std::vector<engine::Ref<engine::GameObject>> gameObjectArray;  // the content
    engine::Color targetColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ease animationEase = engine::Ease::InQuart;
    float animationDuration = 0.3f;
    float flashDuration = 0.08f;
    float imageAnimationDelay = 0;  // image i starts i times this after Open

    // ---- run time ------------------------------------------------------------------------------
    std::vector<std::string> originalSprites;  // each image's own sprite

    // Remembers the sprites and closes the popup at once (unless code already opened or closed it
    // before this first run). Subclasses call this first.
    void Start() override;

    virtual void Open();
    virtual void Close();
    void CloseInstant();
    // Shows the content; called when the last image's sweep completes.
    virtual void EnableGameObjects();

    void AnimateImages();
    void ReverseImageAnimation();
    void FlashImage(int index);

protected:
    // Kills the sweeps, flashes and content fades of this popup that still run.
    virtual void StopAnimations();
    void Track(const engine::Tween& t) { running_.push_back(t); }
    // Warns once about an empty content entry.
    void WarnEmptyEntry(size_t index);

private:
    void RememberSprites();
    void TakeSpritesBeforeFirstRun();
    std::vector<engine::Tween> running_;
    bool ranFirst_ = false;
    bool spritesTaken_ = false;
    bool usedBeforeFirstRun_ = false;
    bool warnedEmptyEntry_ = false;
};
