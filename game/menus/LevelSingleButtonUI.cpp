/*
 * Draws one level button in its locked, unselected, selected or completed look and animates its
 * icon. The Mark methods set currentState, let UpdateVisualState switch the images, then adjust
 * the scale, the bobbing and the label. States build on each other: some images are left as the
 * previous state had them, so a locked button should pass through MarkUnSelected before
 * MarkSelected. Clicks are only announced; the listener decides what they do.
 */
#include "game/menus/LevelSingleButtonUI.h"

#include <algorithm>

#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace {
void Show(engine::Graphic* g, bool on) {
    if (g) g->gameObject()->SetActive(on);
}
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Alpha(engine::Graphic* g, float a) {
    if (g) g->color.a = std::clamp(a, 0.0f, 1.0f);
}
engine::RectTransform* IconRect(engine::Image* icon) {
    return icon ? engine::RectTransform::Of(icon->gameObject()) : nullptr;
}
}  // namespace

void LevelSingleButtonUI::Awake() {
    // Reads levelIndex at the time of the click, so the listener can be added before Initialize
    // assigns the index.
    if (button) button->onClick.AddListener(this, [this] { OnLevelButtonClicked.Invoke(levelIndex); });
    // The path shows only once the level is cleared.
    if (trailPathUI) trailPathUI->gameObject()->SetActive(false);
}

void LevelSingleButtonUI::Initialize(int index) {
    levelIndex = index;
    if (levelText) levelText->text = std::to_string(index + 1);
    MarkUnSelected();
}

void LevelSingleButtonUI::UpdateVisualState() {
    switch (currentState) {
        case LevelButtonState::Selected:
            // Entering this state is what announces a selection, and listeners run before the
            // images below change. Completed raises no such event.
            OnLevelButtonSelected.Invoke(this);
            if (iconImage) iconImage->sprite = levelSelectedIcon;
            Show(levelSelectedCircle.get(), true);
            Show(selectedGlowImage.get(), true);
            Show(levelUnselectedCircle.get(), false);
            Alpha(iconImage.get(), 1);
            Alpha(checkMarkImage.get(), 1);
            break;
        // The check mark is only dimmed, not hidden, so a cleared level keeps it when it is
        // deselected.
        case LevelButtonState::Unselected:
            if (iconImage) iconImage->sprite = levelUnSelectedIcon;
            Show(levelUnselectedCircle.get(), true);
            Show(levelSelectedCircle.get(), false);
            Show(levelLockedCircle.get(), false);
            Show(selectedGlowImage.get(), false);
            Alpha(iconImage.get(), 0.5f);
            Alpha(levelUnselectedCircle.get(), 0.5f);
            Alpha(checkMarkImage.get(), 0.8f);
            break;
        case LevelButtonState::Locked:
            if (iconImage) iconImage->sprite = levelLockedIcon;
            Show(levelLockedCircle.get(), true);
            Show(levelSelectedCircle.get(), false);
            Show(levelUnselectedCircle.get(), false);
            Show(checkMarkImage.get(), false);
            Show(selectedGlowImage.get(), false);
            Alpha(iconImage.get(), 0.5f);
            Alpha(levelLockedCircle.get(), 0.5f);
            Alpha(lockIconImage.get(), 0.8f);
            break;
        case LevelButtonState::Completed:
            Show(checkMarkImage.get(), true);
            if (trailPathUI) trailPathUI->gameObject()->SetActive(true);
            Show(selectedGlowImage.get(), false);
            Alpha(iconImage.get(), 0.5f);
            Alpha(levelUnselectedCircle.get(), 0.5f);
            Alpha(checkMarkImage.get(), 0.8f);
            break;
    }
}

void LevelSingleButtonUI::SetInteractable(bool on) {
    if (button) button->interactable = on;
}

void LevelSingleButtonUI::MarkLocked() {
    currentState = LevelButtonState::Locked;
    UpdateVisualState();
    if (iconImage) iconImage->sprite = levelLockedIcon;
    Show(lockIconImage.get(), true);
    StopBob();
    // A zero position tells Scale to change the size only and leave the icon where it is.
    Scale(1, {0, 0});
    Show(shinyEffectScript.get(), false);
    if (levelText) levelText->gameObject()->SetActive(false);
}

void LevelSingleButtonUI::MarkCompleted() {
    currentState = LevelButtonState::Completed;
    UpdateVisualState();
    Show(checkMarkImage.get(), true);
    SetInteractable(true);
}

void LevelSingleButtonUI::MarkUnSelected() {
    if (levelText) levelText->gameObject()->SetActive(true);
    Show(lockIconImage.get(), false);
    currentState = LevelButtonState::Unselected;
    UpdateVisualState();
    StopBob();
    Scale(1, originalIconPosition);
    Show(shinyEffectScript.get(), false);
    SetInteractable(true);
}

void LevelSingleButtonUI::MarkSelected() {
    // Records the resting place before the tweens below move the icon; StopBob and MarkUnSelected
    // bring it back there. Calling this on a button that is already bobbing would record a point
    // in mid-movement, so deselect it first.
    if (auto* rt = IconRect(iconImage.get())) originalIconPosition = rt->anchoredPosition();
    // A button still in the Completed state keeps it and therefore announces no selection.
    // LevelButtonsUI avoids this by calling MarkUnSelected on cleared buttons first.
    if (currentState != LevelButtonState::Completed) currentState = LevelButtonState::Selected;
    UpdateVisualState();
    Scale(1.2f, selectedIconOffset);
    Show(shinyEffectScript.get(), true);
    StartBob();
    SetInteractable(true);
}

void LevelSingleButtonUI::Scale(float to, engine::Vector2 position) {
    auto* rt = IconRect(iconImage.get());
    if (!rt) return;
    // The running tween is stopped first so that two of them never pull the scale towards
    // different sizes.
    scaleTweener.Kill();
    scaleTweener = engine::TweenScale(rt, to, 0.3f).SetEase(engine::Ease::OutQuad);
    if (position.x != 0 || position.y != 0) {
        moveTweener_.Kill();
        moveTweener_ = engine::TweenAnchorPos(rt, position, 0.3f).SetEase(engine::Ease::OutQuad);
    }
}

void LevelSingleButtonUI::StartBob() {
    auto* rt = IconRect(iconImage.get());
    if (!rt) return;
    iconAnimationTweener.Kill();
    engine::Vector2 p = rt->anchoredPosition();
    // Moves by selectedIconOffset in half a second and back in the next, repeating without end
    // until StopBob or a new StartBob kills it.
    iconAnimationTweener = engine::TweenAnchorPos(rt, p + selectedIconOffset, 0.5f)
                               .SetEase(engine::Ease::InOutSine)
                               .SetLoops(-1, engine::LoopType::Yoyo);
}

void LevelSingleButtonUI::StopBob() {
    // Without this check, a button that was never selected would jump to originalIconPosition
    // before MarkSelected had measured it.
    if (!iconAnimationTweener.IsActive()) return;
    iconAnimationTweener.Kill();
    if (auto* rt = IconRect(iconImage.get())) rt->SetAnchoredPosition(originalIconPosition);
}

void LevelSingleButtonUI::ShakeIcon() {
    // Strength is given for x only, so the icon shakes sideways and not up or down.
    if (auto* rt = IconRect(iconImage.get()))
        engine::TweenShakeAnchorPos(rt, shakeDuration, {shakeStrength, 0}, shakeVibrato, 90, false, true);
}
