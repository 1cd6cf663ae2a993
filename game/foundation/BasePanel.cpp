/*
 * Moves a menu screen between an open and a closed pose and turns its input on or off. One flag
 * holds the state, so repeated requests in the same direction do nothing. Opening and closing
 * first make sure the rectangle and canvas group are there, then flip the flag, launch tweens and
 * raise their event without waiting. The staggered entrances run beside those tweens as separate
 * coroutines.
 */
#include "game/foundation/BasePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"

BasePanel::BasePanel() {
    RegisterMethod("Open", [this] { Open(); });
    RegisterMethod("Close", [this] { Close(); });
    RegisterMethod("ScaleIn", [this] { ScaleIn(); });
    RegisterMethod("ScaleOut", [this] { ScaleOut(); });
}

void BasePanel::Start() {
    rectTransform = engine::RectTransform::Of(gameObject());
    canvasGroup = GetComponent<engine::CanvasGroup>();
}

bool BasePanel::TakeParts() {
    // A failed attempt leaves the open flag as it was, so a later call can try again.
    if (!rectTransform || !canvasGroup) Start();
    if (rectTransform && canvasGroup) return true;
    engine::Log::Error("Panel {0} needs a UI rectangle and a canvas group on its object", name());
    return false;
}

void BasePanel::Open() {
    if (active) return;
    if (!TakeParts()) return;
    // Set before the event is raised, so a listener that calls Close from OnStartPanel gets a real
    // close, not an early return.
    active = true;
    engine::TweenAnchorPos(rectTransform.get(), startPosition, fadeTime, false);
    engine::TweenScale(transform(), engine::Vector3(startScale, startScale, startScale), fadeTime);
    canvasGroup->blocksRaycasts = true;
    canvasGroup->interactable = true;
    if (doFade) engine::TweenFade(canvasGroup.get(), 1.0f, fadeTime);
    StartCoroutine(ButtonScale());
    StartCoroutine(ShowCards());
    StartCoroutine(ShowText());
    OnStartPanel.Invoke();
}

void BasePanel::Close() {
    if (!active) return;
    if (!TakeParts()) return;
    active = false;
    engine::TweenAnchorPos(rectTransform.get(), targetPos, fadeTime, false);
    engine::TweenScale(transform(), engine::Vector3(targetScale, targetScale, targetScale), fadeTime);
    if (doFade) engine::TweenFade(canvasGroup.get(), 0.0f, fadeTime);
    // Input goes off at once while the fade is still running, so a closing panel takes no more
    // clicks.
    canvasGroup->blocksRaycasts = false;
    canvasGroup->interactable = false;
    OnEndPanel.Invoke();
}

void BasePanel::ScaleIn() {
    engine::TweenScale(transform(), 1.0f, 0.2f);
}
void BasePanel::ScaleOut() {
    engine::TweenScale(transform(), 0.05f, 0.2f);
}

engine::Routine BasePanel::FadeIn() {
    while (canvasGroup && canvasGroup->alpha < 1) {
        // Alpha changes by 4 per second, so a full fade takes about 0.25 s whatever fadeTime says.
        // The last step can overshoot 1, which the assignment after the loop corrects.
        canvasGroup->alpha += 4 * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (canvasGroup) canvasGroup->alpha = 1;
}

engine::Routine BasePanel::FadeOut() {
    while (canvasGroup && canvasGroup->alpha > 0) {
        canvasGroup->alpha -= 4 * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (canvasGroup) canvasGroup->alpha = 0;
}

engine::Routine BasePanel::ButtonScale() {
    // Iterates over a copy because the coroutine pauses inside the loop, and a change to the
    // member list meanwhile would invalidate the iteration.
    auto objects = scaleObjects;
    for (auto& obj : objects) {
        co_await engine::WaitForSeconds{0.05f};
        if (obj) engine::TweenScale(obj->transform(), 1.0f, 0.1f);
    }
}

engine::Routine BasePanel::ShowCards() {
    auto cards = transitionCards;
    for (auto& card : cards) {
        if (!card) continue;
        // Zero-length tweens put every card at its hidden starting pose, 200 units up, before the
        // first one is revealed.
        engine::TweenFade(card.get(), 0.0f, 0);
        engine::TweenLocalMoveY(card->transform(), 200, 0);
    }
    for (auto& card : cards) {
        co_await engine::WaitForSeconds{cardTime};
        // Checked again after the wait, since a card can be destroyed during it. An empty entry
        // still uses up its delay: with cardTime 0.05 the third entry's turn comes after about
        // 0.15 s.
        if (!card) continue;
        engine::TweenFade(card.get(), 1.0f, 0.3f);
        engine::TweenLocalMoveY(card->transform(), 0, 0.3f);
    }
}

engine::Routine BasePanel::ShowText() {
    auto list = tweens;
    for (auto& t : list) {
        co_await engine::WaitForSeconds{0.15f};
        if (t) t->Restart();
    }
}
