/*
 * Plays the matchmaking show as one coroutine that moves step_ forward and is never sent back to
 * Idle. Open fills the two cards, fixes the pot at twice the fee and starts Show, which waits
 * between stages while tweens do the moving. Start and Open both pass through FirstRun, since
 * either may come first and the resting layout must be read before anything is shifted. The cards
 * keep their own cash counters; the pot counts in currentCash here. Tweens started here are linked
 * to this object, and the show ends by storing the PVP mode and loading the next scene.
 */
#include "game/menus/MatchMakingUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/UserData.h"

namespace {
void Play(const char* sound) {
    engine::AudioManager::Play(sound, UserData::SoundVolume(), 1);
}
// Gives null both for a missing component and for one whose transform is not a RectTransform, so
// callers need a single test.
engine::RectTransform* RectOf(engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}
// Changes opacity alone and keeps the tint, so a later fade brings back the same colour. A null
// graphic is accepted.
void SetAlpha(engine::Graphic* g, float a) {
    if (!g) return;
    engine::Color c = g->color;
    c.a = a;
    g->color = c;
}
}  // namespace

// NONE, or a value outside the enum, ends at the final return and reads "DUEL".
std::string MatchMakingUI::StakeName(GameData::PVPMode mode) {
    switch (mode) {
        case GameData::PVPMode::HIGHSTAKE:
            return "HIGH STAKE";
        case GameData::PVPMode::RISKTAKER:
            return "RISK TAKER";
        case GameData::PVPMode::BIGGAMBIT:
            return "BIG GAMBIT";
        case GameData::PVPMode::RIDEORDIE:
            return "RIDE OR DIE";
        case GameData::PVPMode::NONE:
            break;
    }
    return "DUEL";
}

// Open may have begun the show before this runs; without the step check, Start would then hide a
// show in progress.
void MatchMakingUI::Start() {
    FirstRun();
    if (step_ == Step::Idle) gameObject()->SetActive(false);
}

// Runs once, because the resting positions are read and then overwritten. With card 1 resting at x
// = -300, the first pass stores -300 and moves it to -800; a second pass would store -800, and the
// card would never slide in.
void MatchMakingUI::FirstRun() {
    if (ranFirst_) return;
    ranFirst_ = true;
    if (auto* rt = RectOf(playerCardUI1.get())) {
        player1StartPos = rt->anchoredPosition();
        rt->SetAnchoredPosition({player1StartPos.x - 500, player1StartPos.y});
    }
    if (auto* rt = RectOf(playerCardUI2.get())) {
        player2StartPos = rt->anchoredPosition();
        rt->SetAnchoredPosition({player2StartPos.x + 500, player2StartPos.y});
    }
    if (vsImage) {
        // Starts from nothing so that the first tween in Show can pop the emblem up to full scale.
        vsImage->transform()->SetLocalScale({0, 0, 0});
        // Kept for the Found step, which flashes the emblem green and then returns it to this
        // colour.
        originalVsColor = vsImage->color;
    }
    if (pvpModeNameText) pvpModeNameText->color = engine::Color{1, 1, 1, 0};
    SetAlpha(searchingText.get(), 0);
    if (totalRewardUI) totalRewardUI->SetActive(false);
}

// FirstRun must precede Show, whose slides aim at the stored positions. step_ leaves Idle before
// the object is activated, so a Start that follows activation does not hide it again. With a fee
// of 500, both cards begin at $500 and the pot's goal is 1000.
void MatchMakingUI::Open(int entryFee, GameData::PVPMode mode) {
    if (step_ != Step::Idle) return;
    FirstRun();
    if (playerCardUI1) {
        // The empty sprite option leaves the picture already on the card. The opponent's card gets
        // no UpdateStats call here, so its name and record stay as they were set up.
        playerCardUI1->UpdateStats(kPlayerName, 1, UserData::WinCount(), UserData::LoseCount(), std::nullopt);
        playerCardUI1->InitializeState(true, entryFee);
    }
    if (playerCardUI2) playerCardUI2->InitializeState(false, entryFee);
    // With NONE the label keeps the text it already has, rather than taking StakeName's "DUEL".
    if (pvpModeNameText && mode != GameData::PVPMode::NONE) pvpModeNameText->text = StakeName(mode);
    totalRewardAmount = 2 * entryFee;
    step_ = Step::Opening;
    gameObject()->SetActive(true);
    StartCoroutine(Show());
}

// The four steps wait on real time; the tweens inside them run on game time (the menu runs at 1).
engine::Routine MatchMakingUI::Show() {
    using engine::Ease;
    // 0 s: the cards come in, the emblem pops, the stake kind appears.
    Play(kVsSound);
    if (auto* rt = RectOf(playerCardUI1.get()))
        engine::TweenAnchorPos(rt, player1StartPos, 0.5f).SetEase(Ease::OutBack).LinkTo(this);
    if (auto* rt = RectOf(playerCardUI2.get()))
        engine::TweenAnchorPos(rt, player2StartPos, 0.5f).SetEase(Ease::OutBack).LinkTo(this);
    if (vsImage) {
        engine::Transform* vs = vsImage->transform();
        // The scale and the rotation punch start together; the second punch follows the longer of
        // them. That gives 0.6 + 0.3 = 0.9 s, inside the 1 s wait below.
        engine::Sequence s = engine::Tweens::NewSequence();
        s.Append(engine::TweenScale(vs, 1.0f, 0.6f).SetEase(Ease::OutElastic));
        s.Join(engine::TweenPunchRotation(vs, {0, 0, 20}, 0.5f, 10, 1));
        s.Append(engine::TweenPunchScale(vs, {0.1f, 0.1f, 0}, 0.3f, 10, 1));
        s.LinkTo(this);
    }
    if (pvpModeNameText) {
        // The delay lets the emblem land first. Delay and fade add up to 1.1 s, so the label
        // finishes just after the search stage has begun.
        engine::TweenFade(pvpModeNameText.get(), 1, 0.5f).SetEase(Ease::OutQuad).SetDelay(0.6f).LinkTo(this);
        engine::TweenScale(pvpModeNameText->transform(), 1.1f, 0.5f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.6f)
            .LinkTo(this);
    }
    co_await engine::WaitForSecondsRealtime{1};

    // 1 s: the search.
    step_ = Step::Search;
    // The handle is kept because the Found step has to cut this sound off.
    matchMakingSFX = engine::AudioManager::Play(kSearchSound, UserData::SoundVolume(), 1);
    if (searchingText) {
        engine::TweenFade(searchingText.get(), 1, 0.5f).LinkTo(this);
        // The pulse loops without end, so it is held in a member and killed explicitly once the
        // match is found.
        captionLoop_ = engine::Tweens::NewSequence();
        captionLoop_.Append(
            engine::TweenScale(searchingText->transform(), 1.15f, 0.5f).SetEase(Ease::InOutSine));
        captionLoop_.SetLoops(-1, engine::LoopType::Yoyo).LinkTo(this);
    }
    co_await engine::WaitForSecondsRealtime{4};

    // 5 s: the match is found and the opponent revealed.
    step_ = Step::Found;
    Play(kFoundSound);
    matchMakingSFX.Stop();
    if (searchingText) {
        // Ends the endless pulse and whatever else still drives the caption, leaving the fade-out
        // below as the one tween writing its opacity.
        captionLoop_.Kill();
        engine::Tweens::KillTweensOf(searchingText.get());
        engine::TweenFade(searchingText.get(), 0, 0.3f).LinkTo(this);
    }
    if (vsImage) {
        engine::Transform* vs = vsImage->transform();
        engine::Sequence s = engine::Tweens::NewSequence();
        // The rotation punch joins the shrink, not the growth, so it starts at 0.2 s and the whole
        // lasts 0.6 s. The green flash is a separate sequence of 0.8 s, so that both play at once.
        s.Append(engine::TweenScale(vs, 1.2f, 0.2f).SetEase(Ease::OutQuad));
        s.Append(engine::TweenScale(vs, 1.0f, 0.2f).SetEase(Ease::InQuad));
        s.Join(engine::TweenPunchRotation(vs, {0, 0, 15}, 0.4f, 10, 1));
        s.LinkTo(this);
        engine::Sequence c = engine::Tweens::NewSequence();
        c.Append(engine::TweenColor(vsImage.get(), engine::Color{0, 1, 0, 1}, 0.4f));
        c.Append(engine::TweenColor(vsImage.get(), originalVsColor, 0.4f));
        c.LinkTo(this);
    }
    for (PlayerCardUI* card : {playerCardUI1.get(), playerCardUI2.get()})
        if (card) engine::TweenPunchScale(card->transform(), {0.2f, 0.2f, 0}, 0.3f, 5, 1).LinkTo(this);
    // The mark makes way before the opponent's picture fades in. The cash chips, hidden by
    // InitializeState, then enter from opposite sides.
    if (searchMark) searchMark->SetActive(false);
    if (playerCardUI2) playerCardUI2->ShowPlayerImage();
    if (playerCardUI1) playerCardUI1->ShowPlayerCash(PlayerCardUI::SlideDirection::Left, 0.5f);
    if (playerCardUI2) playerCardUI2->ShowPlayerCash(PlayerCardUI::SlideDirection::Right, 0.5f);
    co_await engine::WaitForSecondsRealtime{1.5f};

    // 6.5 s: the emblem and the cards make room for the pot.
    step_ = Step::Gather;
    // RectOf also returns null when there is no emblem, so this test covers the uses of vsImage
    // inside the block.
    if (auto* rt = RectOf(vsImage.get())) {
        engine::TweenAnchorPosY(rt, -400, 0.5f).SetEase(Ease::InBack).LinkTo(this);
        engine::TweenScale(rt, finalVsScale, 0.5f).SetEase(Ease::InBack).LinkTo(this);
        for (engine::Graphic* g : vsImage->GetComponentsInChildren<engine::Graphic>())
            engine::TweenFade(g, 0, 0.5f).SetEase(Ease::InQuad).LinkTo(this);
    }
    // These are absolute anchor positions, unlike the 500 in FirstRun, which is an offset from the
    // resting place.
    if (auto* rt = RectOf(playerCardUI1.get()))
        engine::TweenAnchorPosX(rt, -600, 0.5f).SetEase(Ease::InBack).LinkTo(this);
    if (auto* rt = RectOf(playerCardUI2.get()))
        engine::TweenAnchorPosX(rt, 600, 0.5f).SetEase(Ease::InBack).LinkTo(this);
    co_await engine::WaitForSecondsRealtime{0.5f};
    if (totalRewardUI) totalRewardUI->SetActive(true);
    // currentCash is still 0 at this point, so the pot appears as "$0" before the count starts.
    if (totalRewardText) totalRewardText->text = "$" + std::to_string(currentCash);
    co_await engine::WaitForSecondsRealtime{0.5f};

    // 7.5 s: both stakes go into the pot.
    step_ = Step::Collect;
    Play(kCashSound);
    // Both cards count down to zero while the pot counts up. These are separate tweens, each with
    // its own duration field, so changing one textIncrementSpeed does not change the others.
    if (playerCardUI1) playerCardUI1->DecrementCash();
    if (playerCardUI2) playerCardUI2->DecrementCash();
    IncrementCash(totalRewardAmount);
    engine::Log::Info("All animations completed.");
    co_await engine::WaitForSecondsRealtime{3};

    // 10.5 s: off to the duel.
    step_ = Step::Leave;
    // Stored before the load is requested, so the choice is in place whenever the scene change
    // happens.
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);
    engine::SceneTransition::LoadScene(kLoadingScene, transitionSettings, 0);
}

// The goal is fixed at the moment of the call and floored at zero: from 0, an amount of 1000
// counts to 1000, while -50 would stay at 0.
void MatchMakingUI::IncrementCash(int amount) {
    if (totalRewardText)
        engine::TweenPunchScale(totalRewardText->transform(), {0.2f, 0.2f, 0}, 0.5f, 5, 1).LinkTo(this);
    const int target = std::max(0, currentCash + amount);
    engine::Tweens::To([this] { return currentCash; },
                       [this](int v) {
                           // Field and label are written together, so the number on screen matches
                           // currentCash throughout the count.
                           currentCash = v;
                           if (totalRewardText) totalRewardText->text = "$" + std::to_string(v);
                       },
                       target, textIncrementSpeed)
        .SetEase(engine::Ease::OutQuad)
        .LinkTo(this);
}
