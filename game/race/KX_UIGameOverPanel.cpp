/*
 * Runs the board at the end of a race. The player's death event splits the flow on hasFailed: a
 * failed race shows a banner and then raises OnLevelFailedAnimationFinished, while a finished one
 * runs ResultsSequence, which shows a banner, opens the results, fills in the figures and writes
 * the cash. currentCash, also kept in the preferences, and doubled_ are the shared state behind
 * the money label. ShowDoubleReward asks for a rewarded ad, and its event comes back through
 * DoubledCashPaid to redraw the label.
 */
#include "game/race/KX_UIGameOverPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FindCached.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPluginScript.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/ScoreCounter.h"
#include "game/foundation/UserData.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/RaceText.h"

namespace {
// These helpers skip references that are unset or whose object is gone, so a scene may leave out
// parts of the board.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, std::string s) {
    if (t) t->text = std::move(s);
}
void SetTarget(const engine::Ref<ScoreCounter>& c, int value) {
    if (c) c->targetScore = value;
}
// Adds in 64 bits and limits the sum to the int range: 2000000000 plus 500000000 gives 2147483647
// instead of overflowing.
int Total(const KX_PlayerHandler::Scores& s) {
    long long sum = 0;
    for (int v : s)
        sum += v;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}
}  // namespace

KX_UIGameOverPanel::KX_UIGameOverPanel() {
    // These strings are the names the methods are called by, so the spelling of
    // "InitilizeTutorialUI" has to match its callers.
    RegisterMethod("ShowDoubleReward", [this] { ShowDoubleReward(); });
    RegisterMethod("InitilizeTutorialUI", [this] { InitilizeTutorialUI(); });
    RegisterMethod("ShowAD", [this] { ShowAD(); });
    RegisterMethod("Add_2X", [this] { Add_2X(); });
}

KX_UIGameOverPanel* KX_UIGameOverPanel::Instance() {
    return engine::FindCached(instance_);
}

void KX_UIGameOverPanel::Awake() {
    // The first panel to wake keeps the cache; a later one does not replace it.
    if (!instance_) instance_ = engine::Ref<KX_UIGameOverPanel>(this);
    if (homeButton)
        homeButton->onClick.AddListener(this, [] {
            if (GameSceneFacade* root = GameSceneFacade::Instance())
                root->OnHomeButtonClickedAsync().Forget();
        });
}

void KX_UIGameOverPanel::Start() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable &&
        reward_btn2X)
        reward_btn2X->gameObject()->SetActive(false);
    // The home button stays hidden until TutorialComplete has gone past 2.
    if (UserData::TutorialComplete() <= 2 && homeButton) homeButton->gameObject()->SetActive(false);
}

void KX_UIGameOverPanel::OnEnable() {
    KX_PlayerHandler::OnPlayerDied.Add(this, &KX_UIGameOverPanel::KX_PlayerHandler_OnPlayerDied);
}

void KX_UIGameOverPanel::OnDisable() {
    KX_PlayerHandler::OnPlayerDied.Remove(this, &KX_UIGameOverPanel::KX_PlayerHandler_OnPlayerDied);
}

void KX_UIGameOverPanel::OnDestroy() {
    // The ad facade can outlive this panel, and the registered lambda captures this, so it must be
    // removed here.
    if (adFacade_) adFacade_->OnRewardAdWatched.Remove(adToken_);
    // The sprite is registered under one fixed key, so it is removed only when this panel's image
    // is using it.
    if (caputureImage && caputureImage->sprite == kPhotoSprite) engine::RuntimeSprites::Remove(kPhotoSprite);
}

void KX_UIGameOverPanel::KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                                                       KX_PlayerHandler::LevelFailedReason) {
    if (!car) return;
    // hasFailed is false for a race that ended with results, although both endings arrive through
    // the same event.
    if (!car->hasFailed) {
        SetActive(playAgain, false);
        // Known from the race end on, so a doubled-cash request can never pay an older race's cash.
        currentCash = Total(scores);
        engine::Prefs::SetInt(kCurrentCashKey, currentCash);
        StartCoroutine(ResultsSequence(engine::Ref<KX_PlayerHandler>(car), scores));
    } else {
        ShowFailure().Forget();
    }
}

// Child 0 is the banner of a failed race and child 1 that of a finished one; further children are
// left as they are.
void KX_UIGameOverPanel::ShowBanner(int child) {
    if (!contentEarly) return;
    contentEarly->SetActive(true);
    engine::Transform* t = contentEarly->transform();
    for (int i = 0; i < 2 && i < t->childCount(); ++i)
        t->GetChild(i)->gameObject()->SetActive(i == child);
}

engine::Task<> KX_UIGameOverPanel::ShowFailure() {
    co_await engine::BindTo(this);
    SetActive(playNext, false);
    SetActive(playAgain, true);
    ShowBanner(0);
    engine::Log::Info("--------------to End");
    co_await engine::Delay(3000);
    // Listeners run while the banner is still active, as it is hidden only afterwards.
    OnLevelFailedAnimationFinished.Invoke();
    SetActive(contentEarly, false);
}

// The scores are taken by value because the coroutine goes on long after the event has returned.
// The car is held by a Ref for the same reason and looked up again after the waits.
engine::Routine KX_UIGameOverPanel::ResultsSequence(engine::Ref<KX_PlayerHandler> car,
                                                    KX_PlayerHandler::Scores scores) {
    ShowBanner(1);
    engine::Log::Info("--------------to End");
    co_await engine::WaitForSecondsRealtime{3};

    SetActive(contentEarly, false);
    engine::Log::Info("--------------At End");
    // The order of the scores is fixed: distance, near misses, overspeed, opposite direction.
    SetTarget(totalDistanceMoney, scores[0]);
    SetTarget(totalNearMissMoney, scores[1]);
    SetTarget(totalOverspeedMoney, scores[2]);
    SetTarget(totalOppositeDirectionMoney, scores[3]);
    if (finalResultUI) finalResultUI->Open();
    co_await engine::WaitForSecondsRealtime{2};

    // If the car is gone by now, its figures are left unchanged, but the cash below still comes
    // from the copied scores.
    if (KX_PlayerHandler* p = car.get()) {
        SetText(totalScore, RaceText::Fixed(std::floor(p->score), 0));
        SetText(totalDistance, RaceText::Fixed(p->distance, 2));
        SetText(totalNearMiss, RaceText::Fixed(p->nearMisses, 0));
        SetText(totalOverspeed, RaceText::Fixed(p->highSpeedTotal, 1));
        SetText(totalOppositeDirection, RaceText::Fixed(p->opposideDirectionTotal, 1));
    }
    currentCash = Total(scores);
    engine::Prefs::SetInt(kCurrentCashKey, currentCash);
    ShowMoney();
}

void KX_UIGameOverPanel::ShowMoney() {
    // Doubling in 64 bits keeps 1500000000 correct as 3000000000. Since doubled_ is read here, a
    // reward that arrives before the results are filled in still shows when ResultsSequence writes
    // the label.
    const long long shown = doubled_ ? 2LL * currentCash : currentCash;
    SetText(totalMoney, std::to_string(shown));
}

void KX_UIGameOverPanel::SetCaputureImage(std::shared_ptr<engine::Sprite> sprite) {
    if (!caputureImage) return;
    // The image refers to the sprite by key, so the sprite is registered before the key is
    // assigned.
    engine::RuntimeSprites::Register(kPhotoSprite, std::move(sprite));
    caputureImage->sprite = kPhotoSprite;
}

void KX_UIGameOverPanel::ShowDoubleReward() {
    AdsPluginScript* ads = AdsPluginScript::Instance();
    if (!ads) {
        engine::Log::Warning("No ad facade in this game: the doubled cash cannot be offered");
        return;
    }
    if (doubled_) return;  // one doubling per race
    // The handler is added on the first request only; repeated requests would otherwise stack
    // handlers.
    if (!adFacade_) {
        adFacade_ = engine::Ref<AdsPluginScript>(ads);
        adToken_ = ads->OnRewardAdWatched.Add(this, [this](RewardType type) {
            if (type == RewardType::cashX2) DoubledCashPaid();
        });
    }
    // Set before the ad is shown, so that a reward raised during that call is already accepted.
    pendingDouble_ = true;
    ads->rewardType = RewardType::cashX2;
    ads->ShowRewardedAd();
}

// The facade paid the doubled cash (it pays only for a rewarded ad that completed).
void KX_UIGameOverPanel::DoubledCashPaid() {
    // A reward that this panel did not ask for is ignored, and clearing the flag makes each
    // request count once.
    if (!pendingDouble_) return;
    pendingDouble_ = false;
    doubled_ = true;
    ShowMoney();
    if (reward_btn2X) reward_btn2X->interactable = false;
}

void KX_UIGameOverPanel::InitilizeTutorialUI() {
    SetActive(boardUI, false);
    if (mainMenuButton) mainMenuButton->gameObject()->SetActive(false);
}

void KX_UIGameOverPanel::ShowAD() {
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
}

void KX_UIGameOverPanel::Add_2X() {
    // The amount is read back from the preferences, or 0 when none is stored, and replaces the
    // member. With 300 stored the label shows 600.
    currentCash = engine::Prefs::GetInt(kCurrentCashKey, 0);
    if (UserData::TutorialComplete() > 2) KX_API::AddCurrency(currentCash);
    engine::Log::Info("----------------Cash{0}", 2LL * currentCash);
    SetText(totalMoney, std::to_string(2LL * currentCash));
}
