/*
 * Turns the component's fields into one tween and passes the play controls on to it. Make looks up
 * the chosen property in a table, whose entry writes the optional start value and creates the
 * tween, then adds the shared settings and callbacks and stores it paused in tween_. The play
 * calls make a tween only when none is active, so one tween serves repeated plays until Kill drops
 * it. OnEnable and Start share startRan_ to decide which of them plays automatically first.
 */
#include "engine/ui/TweenAnimation.h"

#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"

namespace engine {
namespace {

using Property = TweenAnimation::Property;

Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

// What the properties animate on the target object.
struct Parts {
    // The entries for transform properties use this without a check; the pointers below are null
    // when the object has no such component, and entries needing one test it first.
    Transform* tr;
    RectTransform* rt;
    CanvasGroup* group;
    Graphic* graphic;
    Image* image;
    Text* text;
};

// How one property's tween is made: `make` writes the start value first (with useFrom) and gives an
// empty tween when the object lacks `needs`. Punch and shake tweens are offsets: no relative end and
// no start value.
struct Handler {
    Property property;
    // Used only in Make's error line; null means the transform alone is enough.
    const char* needs;
    // Tells Make to skip SetRelative and to leave the tween's own ease in place unless another was
    // chosen.
    bool offsets;
    // A plain function pointer, so entries must be lambdas without captures; that also lets the
    // table be a compile-time constant.
    Tween (*make)(const TweenAnimation& a, const Parts& p);
};

constexpr const char* kRect = "RectTransform";

constexpr Handler kHandlers[] = {
    {Property::AnchorPos, kRect, false,
     [](const TweenAnimation& a, const Parts& p) {
         // An empty tween is how an entry reports failure; Make turns it into the error line. All
         // returns of an entry must have the type Tween, or its return type could not be deduced.
         if (!p.rt) return Tween{};
         // Written when the tween is made, not when it starts, so the object shows the start value
         // during the delay as well.
         if (a.useFrom) p.rt->SetAnchoredPosition(XY(a.fromVector));
         return TweenAnchorPos(p.rt, XY(a.toVector), a.duration);
     }},
    {Property::AnchorPosX, kRect, false,
     [](const TweenAnimation& a, const Parts& p) {
         if (!p.rt) return Tween{};
         if (a.useFrom) p.rt->SetAnchoredPositionX(a.fromFloat);
         return TweenAnchorPosX(p.rt, a.toFloat, a.duration);
     }},
    {Property::AnchorPosY, kRect, false,
     [](const TweenAnimation& a, const Parts& p) {
         if (!p.rt) return Tween{};
         if (a.useFrom) p.rt->SetAnchoredPositionY(a.fromFloat);
         return TweenAnchorPosY(p.rt, a.toFloat, a.duration);
     }},
    {Property::SizeDelta, kRect, false,
     [](const TweenAnimation& a, const Parts& p) {
         if (!p.rt) return Tween{};
         if (a.useFrom) p.rt->SetSizeDelta(XY(a.fromVector));
         return TweenSizeDelta(p.rt, XY(a.toVector), a.duration);
     }},
    {Property::Move, nullptr, false,
     [](const TweenAnimation& a, const Parts& p) {
         if (a.useFrom) p.tr->SetPosition(a.fromVector);
         return TweenMove(p.tr, a.toVector, a.duration);
     }},
    {Property::LocalMove, nullptr, false,
     [](const TweenAnimation& a, const Parts& p) {
         if (a.useFrom) p.tr->SetLocalPosition(a.fromVector);
         return TweenLocalMove(p.tr, a.toVector, a.duration);
     }},
    {Property::LocalMoveX, nullptr, false,
     [](const TweenAnimation& a, const Parts& p) {
         // The transform is set as a whole vector, so the other two coordinates are read first and
         // written back unchanged.
         const Vector3 at = p.tr->localPosition();
         if (a.useFrom) p.tr->SetLocalPosition({a.fromFloat, at.y, at.z});
         return TweenLocalMoveX(p.tr, a.toFloat, a.duration);
     }},
    {Property::LocalMoveY, nullptr, false,
     [](const TweenAnimation& a, const Parts& p) {
         const Vector3 at = p.tr->localPosition();
         if (a.useFrom) p.tr->SetLocalPosition({at.x, a.fromFloat, at.z});
         return TweenLocalMoveY(p.tr, a.toFloat, a.duration);
     }},
    {Property::Scale, nullptr, false,
     [](const TweenAnimation& a, const Parts& p) {
         if (a.useFrom) p.tr->SetLocalScale(a.fromVector);
         return TweenScale(p.tr, a.toVector, a.duration);
     }},
    {Property::UniformScale, nullptr, false,
     [](const TweenAnimation& a, const Parts& p) {
         // One number drives all three axes, both here and in the tween.
         if (a.useFrom) p.tr->SetLocalScale({a.fromFloat, a.fromFloat, a.fromFloat});
         return TweenScale(p.tr, a.toFloat, a.duration);
     }},
    {Property::Rotate, nullptr, false,
     [](const TweenAnimation& a, const Parts& p) {
         if (a.useFrom) p.tr->SetEulerAngles(a.fromVector);
         return TweenRotate(p.tr, a.toVector, a.duration, a.rotateMode);
     }},
    {Property::LocalRotate, nullptr, false,
     [](const TweenAnimation& a, const Parts& p) {
         if (a.useFrom) p.tr->SetLocalEulerAngles(a.fromVector);
         return TweenLocalRotate(p.tr, a.toVector, a.duration, a.rotateMode);
     }},
    {Property::Fade, "CanvasGroup, Image or Text", false,
     [](const TweenAnimation& a, const Parts& p) {
         // A canvas group takes precedence: when the object has one, a graphic on the same object
         // keeps its own alpha.
         if (p.group) {
             if (a.useFrom) p.group->alpha = a.fromFloat;
             return TweenFade(p.group, a.toFloat, a.duration);
         }
         if (!p.graphic) return Tween{};
         if (a.useFrom) p.graphic->color.a = a.fromFloat;
         return TweenFade(p.graphic, a.toFloat, a.duration);
     }},
    {Property::Color, "Image or Text", false,
     [](const TweenAnimation& a, const Parts& p) {
         if (!p.graphic) return Tween{};
         if (a.useFrom) p.graphic->color = a.fromColor;
         return TweenColor(p.graphic, a.toColor, a.duration);
     }},
    {Property::FillAmount, "Image", false,
     [](const TweenAnimation& a, const Parts& p) {
         if (!p.image) return Tween{};
         if (a.useFrom) p.image->SetFillAmount(a.fromFloat);
         return TweenFillAmount(p.image, a.toFloat, a.duration);
     }},
    {Property::FontSize, "Text", false,
     [](const TweenAnimation& a, const Parts& p) {
         if (!p.text) return Tween{};
         if (a.useFrom) p.text->fontSize = a.fromFloat;
         return TweenFontSize(p.text, a.toFloat, a.duration);
     }},
    {Property::PunchPosition, nullptr, true,
     [](const TweenAnimation& a, const Parts& p) {
         // For punches and shakes toVector is a strength, not a place to end at, and the from
         // fields are not read.
         return TweenPunchPosition(p.tr, a.toVector, a.duration, a.vibrato, a.elasticity);
     }},
    {Property::PunchScale, nullptr, true,
     [](const TweenAnimation& a, const Parts& p) {
         return TweenPunchScale(p.tr, a.toVector, a.duration, a.vibrato, a.elasticity);
     }},
    {Property::PunchRotation, nullptr, true,
     [](const TweenAnimation& a, const Parts& p) {
         return TweenPunchRotation(p.tr, a.toVector, a.duration, a.vibrato, a.elasticity);
     }},
    {Property::ShakePosition, nullptr, true,
     [](const TweenAnimation& a, const Parts& p) {
         // The shake calls take the duration before the strength, the reverse of the punch calls.
         return TweenShakePosition(p.tr, a.duration, a.toVector, a.vibrato, a.randomness);
     }},
    {Property::ShakeScale, nullptr, true,
     [](const TweenAnimation& a, const Parts& p) {
         return TweenShakeScale(p.tr, a.duration, a.toVector, a.vibrato, a.randomness);
     }},
    {Property::ShakeRotation, nullptr, true,
     [](const TweenAnimation& a, const Parts& p) {
         return TweenShakeRotation(p.tr, a.duration, a.toVector, a.vibrato, a.randomness);
     }},
    {Property::ShakeAnchorPos, kRect, true,
     [](const TweenAnimation& a, const Parts& p) {
         if (!p.rt) return Tween{};
         return TweenShakeAnchorPos(p.rt, a.duration, XY(a.toVector), a.vibrato, a.randomness);
     }},
};

// The table is indexed by property: each entry sits at its property's place.
constexpr bool InPropertyOrder() {
    for (size_t i = 0; i < std::size(kHandlers); ++i)
        if (static_cast<size_t>(kHandlers[i].property) != i) return false;
    return true;
}
// Make indexes the table without searching, so a misplaced entry would animate the wrong property.
// The loop finds entries out of order, and the size test finds ones left off the end. A property
// added after ShakeAnchorPos needs its own last entry and its name in this test.
static_assert(InPropertyOrder() && std::size(kHandlers) == static_cast<size_t>(Property::ShakeAnchorPos) + 1);

}  // namespace

// Builds the tween from the fields as they are now and returns false, after an error line, when
// the target cannot be animated. On failure tween_ is not touched, so the next play call tries
// again and logs again.
bool TweenAnimation::Make() {
    GameObject* go = target ? target.get() : gameObject();
    const Parts parts{go->transform(),
                      RectTransform::Of(go),
                      go->GetComponent<CanvasGroup>(),
                      go->GetComponent<Graphic>(),
                      go->GetComponent<Image>(),
                      go->GetComponent<Text>()};
    const size_t index = static_cast<size_t>(property);
    // A number outside the table, which an enum field can hold, gives no handler and ends in the
    // error below instead of reading past the array.
    const Handler* handler = index < std::size(kHandlers) ? &kHandlers[index] : nullptr;
    Tween t = handler ? handler->make(*this, parts) : Tween{};
    if (!t) {
        Log::Error("TweenAnimation on \"{0}\": \"{1}\" has no {2} to animate", name(), go->name(),
                   handler && handler->needs ? handler->needs : "property");
        return false;
    }
    if (!handler->offsets) {
        t.SetEase(ease);
        if (relative) t.SetRelative();
    } else if (ease != Ease::OutQuad) {
        t.SetEase(ease);
    }
    // Without SetAutoKill(false) a completed tween would be gone, and playing it backwards or
    // restarting it would have nothing to act on.
    t.SetDelay(delay).SetLoops(loops, loopType).SetUpdate(clock).SetAutoKill(false).LinkTo(this);
    // The tween is linked to this component, so these never reach a destroyed one.
    t.OnStart([this] { onStart.Invoke(); })
        .OnStepComplete([this] { onStepComplete.Invoke(); })
        .OnComplete([this] { onComplete.Invoke(); })
        .OnRewind([this] { onRewind.Invoke(); });
    // Making a tween must not set it going; the caller decides whether it plays, runs backwards or
    // completes.
    t.Pause();
    tween_ = t;
    return true;
}

// An active tween is reused as it stands, so start values are written again only after a Kill.
// When Make fails, the control call is skipped; the other play calls follow the same pattern.
void TweenAnimation::Play() {
    if ((tween_.IsActive() || Make())) tween_.Play();
}

void TweenAnimation::PlayForward() {
    if ((tween_.IsActive() || Make())) tween_.PlayForward();
}

void TweenAnimation::PlayBackwards() {
    if ((tween_.IsActive() || Make())) tween_.PlayBackwards();
}

void TweenAnimation::Pause() {
    // Acts on the stored tween only and does not make one, as there would be nothing running to
    // pause.
    tween_.Pause();
}

void TweenAnimation::Restart() {
    if ((tween_.IsActive() || Make())) tween_.Restart();
}

void TweenAnimation::Rewind() {
    // Does not make a tween either, so a rewind before the first play does not write the start
    // value.
    tween_.Rewind();
}

void TweenAnimation::Complete() {
    if ((tween_.IsActive() || Make())) tween_.Complete();
}

void TweenAnimation::Kill() {
    tween_.Kill();
    // Clearing the handle sends the next play through Make, which reads the fields and components
    // afresh.
    tween_.reset();
}

float TweenAnimation::fullDuration() const {
    // A negative loop count means endless and is counted as one pass. Delay 0.5, duration 2 and 3
    // loops give 6.5; endless loops give 2.5.
    return delay + duration * static_cast<float>(loops < 0 ? 1 : loops);
}

void TweenAnimation::OnEnable() {
    // The first enable comes before Start and is skipped, leaving time to fill in the fields;
    // later enables resume the tween.
    if (startRan_ && playOnEnable) Play();
}

void TweenAnimation::Start() {
    startRan_ = true;
    // If code has already made a tween, perhaps playing backwards or paused on purpose, it is left
    // in that state.
    if (playOnEnable && !tween_.IsActive()) Play();
}

void TweenAnimation::OnDestroy() {
    // Ends the tween with the component, since its callbacks hold a plain pointer to it.
    Kill();
}

}  // namespace engine
