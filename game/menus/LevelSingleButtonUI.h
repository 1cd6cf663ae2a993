// One level button of the map: selected (lifted and bobbing), unselected, locked or cleared.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/TrailPathUI.h"

// One map button holds one of four states in currentState, and the Mark methods name the state to
// go to. The index, images, tweens and state belong to the single button, while the two events are
// shared by all buttons.
class LevelSingleButtonUI : public engine::Behaviour {
public:
    enum class LevelButtonState { Selected = 0, Unselected = 1, Locked = 2, Completed = 3 };

    // Static, so one subscription hears every button; the int, or the button pointer in the event
    // below, tells the listener which one it was.
    static inline engine::Event<int> OnLevelButtonClicked;
    static inline engine::Event<LevelSingleButtonUI*> OnLevelButtonSelected;

    engine::Ref<engine::GameObject> shinyEffectScript;  // on only while selected
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> levelText;
    int levelIndex = 0;
    engine::Ref<engine::Image> iconImage, lockIconImage, checkMarkImage;
    engine::Ref<engine::GameObject> selectedGlowImage;
    engine::Ref<TrailPathUI> trailPathUI;
    engine::Ref<engine::Image> levelSelectedCircle, levelUnselectedCircle, levelLockedCircle;
    std::string levelSelectedIcon, levelUnSelectedIcon, levelLockedIcon;
    engine::Vector2 selectedIconOffset{0, 10};
    float shakeStrength = 10;
    int shakeVibrato = 10;
    float shakeDuration = 0.5f;
    engine::Vector2 originalIconPosition{0, 0};
    // A new button counts as Selected before any Mark method has been called.
    LevelButtonState currentState = LevelButtonState::Selected;

    void Awake() override;

    void Initialize(int index);
    void MarkSelected();
    void MarkUnSelected();
    void MarkLocked();
    void MarkCompleted();
    void ShakeIcon();
    int GetIndex() const { return levelIndex; }

private:
    void UpdateVisualState();
    void Scale(float to, engine::Vector2 position);
    void StartBob();
    void StopBob();
    void SetInteractable(bool on);
    // Kept as members so that a later call can reach a tween started by an earlier one. Icon,
    // scale and move have separate handles, so replacing one need not disturb the others.
    engine::Tween iconAnimationTweener, scaleTweener, moveTweener_;
};
