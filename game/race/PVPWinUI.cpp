/*
 * Plays a fixed timetable of reveals after a won duel. Start puts each element into its hidden
 * starting state, remembers where the sparks belong and switches the object off; the win event
 * stops time, switches it on and calls Reveal. Reveal schedules everything at once, as delayed
 * tweens or delayed steps measured from the win. Since the time scale is 0 by then, a tween added
 * here must run on the real clock or it will stand still.
 */
#include "game/race/PVPWinUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/race/PVPFinishLine.h"

using namespace engine;

namespace {

constexpr float kSparksAt = 1.0f;       // the sparks appear with the profile flash
constexpr float kSparksLeaveAt = 2.5f;  // after that, one by one

void Hidden(CanvasGroup* g) {
    if (!g) return;
    g->alpha = 0;
    g->interactable = false;
    g->blocksRaycasts = false;
}

// Fades the group in on real time from `at` seconds; it takes touches once it is shown.
void FadeIn(CanvasGroup* g, float at, float duration, bool takesTouches = true) {
    if (!g) return;
    // The completion runs later, when the group may already be gone, so it holds a reference and
    // checks it.
    Ref<CanvasGroup> ref = g;
    TweenFade(g, 1, duration).SetDelay(at).SetUpdate(TweenClock::Real).OnComplete([ref, takesTouches] {
        if (ref && takesTouches) {
            ref->interactable = true;
            ref->blocksRaycasts = true;
        }
    });
}

}  // namespace

void PVPWinUI::Awake() {
    if (continueButton) continueButton->onClick.AddListener(this, [this] { Continue(); });
}

// Sparks are pairs of a group and a transform at the same index; the shorter list sets the count,
// so neither is read past its end.
int PVPWinUI::SparkCount() const {
    return static_cast<int>(std::min(sparkCanvasGroups.size(), sparkTransforms.size()));
}

// With the default delay of 0.2 s, spark 0 leaves at 1 + 2.5 + 0.2 = 3.7 s and spark 1 at 3.9 s.
float PVPWinUI::SparkStart(int k) const {
    return kSparksAt + kSparksLeaveAt + static_cast<float>(k + 1) * sparkDelay;
}

void PVPWinUI::Start() {
    if (!subscribed_) {
        PVPFinishLine::OnPlayerWon.Add(this, &PVPWinUI::PVPFinishLine_OnPlayerWon);
        subscribed_ = true;
    }
    for (CanvasGroup* g :
         {winnerTextCanvasGroup.get(), playerProfileBGCanvasGroup.get(), playerProfileCanvasGroup.get(),
          congratsTextCanvasGroup.get(), yellowBlurCanvasGroup.get(), rewardsEarnedBGCanvasGroup.get(),
          rewardsEarnedTextCanvasGroup.get(), cashWonBgCanvasGroup.get()})
        Hidden(g);
    originalSparkPositions.clear();
    for (int k = 0; k < SparkCount(); ++k) {
        RectTransform* spark = sparkTransforms[k].get();
        // The target is saved before the spark is moved to the origin. A missing spark still adds
        // an entry, which keeps the indexes aligned with the transforms.
        originalSparkPositions.push_back(spark ? spark->anchoredPosition() : Vector2::zero());
        if (spark) spark->SetAnchoredPosition(Vector2::zero());
        if (sparkCanvasGroups[k]) sparkCanvasGroups[k]->alpha = 0;
    }
    if (continueButton) {
        continueButton->gameObject()->SetActive(false);
        continueButton->transform()->SetLocalScale(Vector3::zero());
    }
    if (flashImage) flashImage->color = Color{1, 1, 1, 0};
    // Comes last, after the subscription, so that the event can switch the object on again.
    gameObject()->SetActive(false);
}

void PVPWinUI::OnDestroy() {
    if (subscribed_) PVPFinishLine::OnPlayerWon.Remove(this, &PVPWinUI::PVPFinishLine_OnPlayerWon);
}

void PVPWinUI::PVPFinishLine_OnPlayerWon() {
    Time::SetTimeScale(0);
    gameObject()->SetActive(true);
    Reveal();
}

void PVPWinUI::Reveal() {
    auto at = [this](float t, std::function<void()> step) {
        Tweens::DelayedCall(t, std::move(step), true).LinkTo(this);
    };
    FadeIn(winnerTextCanvasGroup.get(), 0, 0.5f);
    if (RectTransform* title = winnerTextRectTransform.get()) {
        title->SetLocalScale(Vector3::zero());
        TweenScale(title, 1, 0.5f).SetEase(Ease::OutBack).SetUpdate(TweenClock::Real);
    }
    FadeIn(playerProfileBGCanvasGroup.get(), 0.5f, 0.2f, false);
    if (RectTransform* bg = playerProfileBGRectTransform.get()) {
        Ref<RectTransform> ref = bg;
        // The bounce starts as the background's fade-in ends, at 0.5 + 0.2 s.
        at(0.7f, [ref] {
            if (!ref) return;
            ref->SetLocalScale(Vector3::one() * 1.5f);
            TweenScale(ref.get(), 1, 0.3f).SetEase(Ease::OutBounce).SetUpdate(TweenClock::Real);
        });
    }
    at(1.0f, [this] {
        Image* profile = playerProfileCanvasGroup ? playerProfileCanvasGroup->GetComponent<Image>() : nullptr;
        // The profile fades in as a black silhouette and turns white when the flash is over, 0.2 s
        // into this step; without a flash image it is white at once.
        if (profile) profile->color = Color{0, 0, 0, 1};
        Ref<Image> profileRef = profile;
        if (Image* flash = flashImage.get()) {
            Sequence s = Tweens::NewSequence();
            s.Append(TweenFade(flash, 1, 0.1f))
                .Append(TweenFade(flash, 0, 0.1f))
                .AppendCallback([profileRef] {
                    if (profileRef) profileRef->color = Color::white();
                });
            s.SetUpdate(TweenClock::Real).LinkTo(this);
        } else if (profile) {
            profile->color = Color::white();
        }
        FadeIn(playerProfileCanvasGroup.get(), 0, 0.5f);
        for (int k = 0; k < SparkCount(); ++k) {
            if (sparkCanvasGroups[k]) sparkCanvasGroups[k]->alpha = 1;
            RectTransform* spark = sparkTransforms[k].get();
            if (!spark) continue;
            spark->SetAnchoredPosition(Vector2::zero());
            const float n = static_cast<float>(SparkCount());
            // Despite its name, sparkSpeed is a flight time in seconds, so a larger value is
            // slower. The curve is read at k/n, for four sparks at 0, 0.25, 0.5 and 0.75, never at
            // 1.
            const float flight = sparkSpeed * sparkSpeedCurve.Evaluate(static_cast<float>(k) / n);
            TweenAnchorPos(spark, originalSparkPositions[k], flight)
                .SetEase(Ease::OutCubic)
                .SetDelay(SparkStart(k) - kSparksAt)
                .SetUpdate(TweenClock::Real);
        }
    });
    // Each of these five fades begins as the one before it ends; the last is done at 4 s, when the
    // button appears.
    FadeIn(congratsTextCanvasGroup.get(), 1.5f, 0.5f);
    FadeIn(yellowBlurCanvasGroup.get(), 2.0f, 0.5f);
    FadeIn(rewardsEarnedBGCanvasGroup.get(), 2.5f, 0.5f);
    FadeIn(rewardsEarnedTextCanvasGroup.get(), 3.0f, 0.5f);
    FadeIn(cashWonBgCanvasGroup.get(), 3.5f, 0.5f);
    at(4.0f, [this] {
        if (!continueButton) return;
        GameObject* go = continueButton->gameObject();
        go->SetActive(true);
        auto* group = go->GetComponent<CanvasGroup>();
        // The fade needs a group on the button's object, so one is added if the scene has none.
        if (!group) group = go->AddComponent<CanvasGroup>();
        group->alpha = 0;
        TweenFade(group, 1, 0.5f).SetUpdate(TweenClock::Real);
        // Grows from the zero scale set in Start; without this tween the button would be active
        // but have no size.
        TweenScale(go->transform(), 1, 0.5f).SetEase(Ease::OutBack).SetUpdate(TweenClock::Real);
    });
}

void PVPWinUI::Continue() {
    SceneTransition::LoadScene(0, transitionSettings);
}
