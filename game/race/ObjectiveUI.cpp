/*
 * Shows a text banner once per scene start, or leaves it unseen. Start makes the group transparent
 * and untouchable and then decides whether the Banner coroutine runs; Banner keeps the timing and
 * takes the text, while Fade moves the alpha frame by frame.
 */
#include "game/race/ObjectiveUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_GamePlayHandler.h"

void ObjectiveUI::Start() {
    if (UserData::TryNow()) {
        gameObject()->SetActive(false);
        return;
    }
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
    }
    // A free race has no objective of its own: the text would be the last career level's.
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    const bool career = race && race->isCareer;
    if (UserData::TutorialComplete() > 1 && career && GameData::SelectedGameMode() != GameData::GameMode::PVP)
        StartCoroutine(Banner());
    // A duel turns the whole object off, while a race skipped for another reason leaves it active
    // with alpha 0.
    if (GameData::SelectedGameMode() == GameData::GameMode::PVP) gameObject()->SetActive(false);
}

engine::Routine ObjectiveUI::Banner() {
    co_await engine::WaitForSeconds{startDelay};
    if (objectiveText) objectiveText->text = GameData::ObjectiveText();
    if (!canvasGroup) co_return;
    co_await Fade(0, 1);
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
    co_await engine::WaitForSeconds{displayDuration};
    // Started without waiting for it, so the banner stops taking touches as the fade-out begins,
    // not when it ends.
    StartCoroutine(Fade(1, 0));
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
}

engine::Routine ObjectiveUI::Fade(float from, float to) {
    float elapsed = 0;
    if (canvasGroup) canvasGroup->alpha = from;
    // A duration of 0 skips the loop, and with it the division, and lands on the end value. With
    // 0.5 s, an elapsed 0.125 s gives a quarter of the way.
    while (elapsed < fadeDuration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        if (!canvasGroup) co_return;
        canvasGroup->alpha = from + (to - from) * std::clamp(elapsed / fadeDuration, 0.0f, 1.0f);
    }
    if (canvasGroup) canvasGroup->alpha = to;
}
