/*
 * Presents one player's card and animates its reveal and cash. Awake records the original colours
 * and the chip's place, InitializeState then hides what is to appear later, and ShowPlayerImage
 * and ShowPlayerCash bring it back to the recorded values. That order matters: colours read after
 * the hiding would be transparent. Cash amounts pass through WriteCash, so field and label agree.
 */
#include "game/menus/PlayerCardUI.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITweens.h"

namespace {
void SetAlpha(engine::Graphic* g, float a) {
    if (!g) return;
    engine::Color c = g->color;
    c.a = a;
    g->color = c;
}
}  // namespace

// Also records where the cash chip rests, before ShowPlayerCash displaces it; a later reading
// could catch it in mid-slide.
void PlayerCardUI::Awake() {
    if (playerLevelImage) originalPlayerLevelImageColor = playerLevelImage->color;
    if (playerLevelText) originalPlayerLevelTextColor = playerLevelText->color;
    if (playerNameUI) originalPlayerNameUIColor = playerNameUI->color;
    if (playerCashUI) playerCashUIStartPos = playerCashUI->transform()->localPosition();
}

// An empty sprite option keeps the current picture. Labels are independent, so a card lacking some
// of them still fills the rest.
void PlayerCardUI::UpdateStats(const std::string& name, int level, int winCount, int loseCount,
                               const std::optional<std::string>& sprite) {
    if (sprite && playerImage) playerImage->sprite = *sprite;
    if (playerNameText) playerNameText->text = name;
    if (playerLevelText) playerLevelText->text = std::to_string(level);
    if (winCountText) winCountText->text = "Win : " + std::to_string(winCount);
    if (loseCountText) loseCountText->text = "Lost : " + std::to_string(loseCount);
}

void PlayerCardUI::WriteCash(int value) {
    currentCash = value;
    if (playerCashText) playerCashText->text = "$" + std::to_string(value);
}

// The opponent's parts are made transparent rather than switched off, so ShowPlayerImage can fade
// them in. The player's own card stays visible; the cash chip is hidden on both until
// ShowPlayerCash.
void PlayerCardUI::InitializeState(bool isPlayer1, int initialCash) {
    WriteCash(initialCash);
    if (!isPlayer1) {
        if (statsUI) statsUI->SetActive(false);
        SetAlpha(playerNameText.get(), 0);
        SetAlpha(playerNameUI.get(), 0);
        SetAlpha(playerLevelImage.get(), 0);
        SetAlpha(playerLevelText.get(), 0);
        SetAlpha(playerImage.get(), 0);
    }
    if (playerCashUI) playerCashUI->gameObject()->SetActive(false);
}

void PlayerCardUI::ShowPlayerImage() {
    if (statsUI) statsUI->SetActive(true);
    engine::Sequence s = engine::Tweens::NewSequence();
    if (playerImage) {
        s.Append(engine::TweenFade(playerImage.get(), 1, 0.5f).SetEase(engine::Ease::InOutQuad));
        s.Join(engine::TweenPunchScale(playerImage->transform(), {0.2f, 0.2f, 0}, 0.5f, 10, 1));
    }
    if (playerNameText) {
        s.Append(engine::TweenFade(playerNameText.get(), 1, 0.4f).SetEase(engine::Ease::OutQuad));
        s.Join(engine::TweenScale(playerNameText->transform(), 1.1f, 0.4f).SetEase(engine::Ease::OutBack));
    }
    // The plate comes back in its own colour, so the name stays readable on it.
    if (playerNameUI)
        s.Join(engine::TweenColor(playerNameUI.get(), originalPlayerNameUIColor, 0.4f)
                   .SetEase(engine::Ease::OutQuad));
    // Tweens to the whole recorded colour, which restores its original opacity too; a fade to 1
    // would make a translucent badge solid.
    if (playerLevelImage)
        s.Append(engine::TweenColor(playerLevelImage.get(), originalPlayerLevelImageColor, 0.5f));
    if (playerLevelText)
        s.Join(engine::TweenColor(playerLevelText.get(), originalPlayerLevelTextColor, 0.5f));
    s.AppendInterval(0.2f);
    s.Append(engine::TweenPunchScale(transform(), {0.2f, 0.2f, 0}, 0.3f, 5, 1));
    s.LinkTo(this);
}

// The direction names the side the chip comes from. With a resting x of 40, Left starts it at -260
// and Right at 340.
void PlayerCardUI::ShowPlayerCash(SlideDirection direction, float duration) {
    if (!playerCashUI) return;
    engine::Transform* chip = playerCashUI->transform();
    playerCashUI->gameObject()->SetActive(true);
    engine::Vector3 from = playerCashUIStartPos;
    from.x += direction == SlideDirection::Left ? -300.0f : 300.0f;
    chip->SetLocalPosition(from);
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::TweenLocalMove(chip, playerCashUIStartPos, duration).SetEase(engine::Ease::OutBack));
    s.Join(engine::TweenScale(chip, 1.1f, duration / 2).SetEase(engine::Ease::OutBack));
    // Appended, so it waits for the full slide, not just the half-length growth. A duration of 0.5
    // therefore takes 0.5 + 0.25 = 0.75 s in total.
    s.Append(engine::TweenScale(chip, 1.0f, duration / 2).SetEase(engine::Ease::InBack));
    s.LinkTo(this);
}

// Counts from the amount currently shown down to zero, so a card opened with 500 runs from $500 to
// $0. The punches are separate tweens and do not delay the count.
void PlayerCardUI::DecrementCash() {
    if (playerCashText) {
        engine::TweenPunchScale(playerCashText->transform(), {0.2f, 0.2f, 0}, 0.5f, 5, 1);
        engine::TweenPunchRotation(playerCashText->transform(), {0, 0, 10}, 0.5f, 10, 1);
    }
    engine::Tweens::To([this] { return currentCash; }, [this](int v) { WriteCash(v); }, 0, textIncrementSpeed)
        .SetEase(engine::Ease::OutQuad)
        .LinkTo(this);
}
