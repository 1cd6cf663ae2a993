#include "engine/ui/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"

namespace engine {
namespace {
Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}
}  // namespace

bool TweenAnimation::Make() {
    GameObject* go = target ? target.get() : gameObject();
    Transform* tr = go->transform();
    RectTransform* rt = RectTransform::Of(go);
    auto* group = go->GetComponent<CanvasGroup>();
    auto* graphic = go->GetComponent<Graphic>();
    auto* image = go->GetComponent<Image>();
    auto* text = go->GetComponent<Text>();

    const char* missing = nullptr;
    Tween t;
    bool offsets = false;  // punch and shake: no relative end, no start value
    switch (property) {
        case Property::AnchorPos:
        case Property::AnchorPosX:
        case Property::AnchorPosY:
        case Property::SizeDelta:
        case Property::ShakeAnchorPos:
            if (!rt) {
                missing = "RectTransform";
                break;
            }
            if (property == Property::AnchorPos) {
                if (useFrom) rt->SetAnchoredPosition(XY(fromVector));
                t = TweenAnchorPos(rt, XY(toVector), duration);
            } else if (property == Property::AnchorPosX) {
                if (useFrom) rt->SetAnchoredPositionX(fromFloat);
                t = TweenAnchorPosX(rt, toFloat, duration);
            } else if (property == Property::AnchorPosY) {
                if (useFrom) rt->SetAnchoredPositionY(fromFloat);
                t = TweenAnchorPosY(rt, toFloat, duration);
            } else if (property == Property::SizeDelta) {
                if (useFrom) rt->SetSizeDelta(XY(fromVector));
                t = TweenSizeDelta(rt, XY(toVector), duration);
            } else {
                offsets = true;
                t = TweenShakeAnchorPos(rt, duration, XY(toVector), vibrato, randomness);
            }
            break;
        case Property::Move:
            if (useFrom) tr->SetPosition(fromVector);
            t = TweenMove(tr, toVector, duration);
            break;
        case Property::LocalMove:
            if (useFrom) tr->SetLocalPosition(fromVector);
            t = TweenLocalMove(tr, toVector, duration);
            break;
        case Property::LocalMoveX:
            if (useFrom) tr->SetLocalPosition({fromFloat, tr->localPosition().y, tr->localPosition().z});
            t = TweenLocalMoveX(tr, toFloat, duration);
            break;
        case Property::LocalMoveY:
            if (useFrom) tr->SetLocalPosition({tr->localPosition().x, fromFloat, tr->localPosition().z});
            t = TweenLocalMoveY(tr, toFloat, duration);
            break;
        case Property::Scale:
            if (useFrom) tr->SetLocalScale(fromVector);
            t = TweenScale(tr, toVector, duration);
            break;
        case Property::UniformScale:
            if (useFrom) tr->SetLocalScale({fromFloat, fromFloat, fromFloat});
            t = TweenScale(tr, toFloat, duration);
            break;
        case Property::Rotate:
            if (useFrom) tr->SetEulerAngles(fromVector);
            t = TweenRotate(tr, toVector, duration, rotateMode);
            break;
        case Property::LocalRotate:
            if (useFrom) tr->SetLocalEulerAngles(fromVector);
            t = TweenLocalRotate(tr, toVector, duration, rotateMode);
            break;
        case Property::Fade:
            if (group) {
                if (useFrom) group->alpha = fromFloat;
                t = TweenFade(group, toFloat, duration);
            } else if (graphic) {
                if (useFrom) graphic->color.a = fromFloat;
                t = TweenFade(graphic, toFloat, duration);
            } else {
                missing = "CanvasGroup, Image or Text";
            }
            break;
        case Property::Color:
            if (!graphic) {
                missing = "Image or Text";
                break;
            }
            if (useFrom) graphic->color = fromColor;
            t = TweenColor(graphic, toColor, duration);
            break;
        case Property::FillAmount:
            if (!image) {
                missing = "Image";
                break;
            }
            if (useFrom) image->SetFillAmount(fromFloat);
            t = TweenFillAmount(image, toFloat, duration);
            break;
        case Property::FontSize:
            if (!text) {
                missing = "Text";
                break;
            }
            if (useFrom) text->fontSize = fromFloat;
            t = TweenFontSize(text, toFloat, duration);
            break;
        case Property::PunchPosition:
        case Property::PunchScale:
        case Property::PunchRotation:
            offsets = true;
            t = property == Property::PunchPosition
                    ? TweenPunchPosition(tr, toVector, duration, vibrato, elasticity)
                : property == Property::PunchScale
                    ? TweenPunchScale(tr, toVector, duration, vibrato, elasticity)
                    : TweenPunchRotation(tr, toVector, duration, vibrato, elasticity);
            break;
        case Property::ShakePosition:
        case Property::ShakeScale:
        case Property::ShakeRotation:
            offsets = true;
            t = property == Property::ShakePosition
                    ? TweenShakePosition(tr, duration, toVector, vibrato, randomness)
                : property == Property::ShakeScale
                    ? TweenShakeScale(tr, duration, toVector, vibrato, randomness)
                    : TweenShakeRotation(tr, duration, toVector, vibrato, randomness);
            break;
    }
    if (!t) {
        Log::Error("TweenAnimation on \"{0}\": \"{1}\" has no {2} to animate", name(), go->name(),
                   missing ? missing : "property");
        return false;
    }
    if (!offsets) {
        t.SetEase(ease);
        if (relative) t.SetRelative();
    } else if (ease != Ease::OutQuad) {
        t.SetEase(ease);
    }
    t.SetDelay(delay).SetLoops(loops, loopType).SetUpdate(clock).SetAutoKill(false).LinkTo(this);
    // The tween is linked to this component, so these never reach a destroyed one.
    t.OnStart([this] { onStart.Invoke(); })
        .OnStepComplete([this] { onStepComplete.Invoke(); })
        .OnComplete([this] { onComplete.Invoke(); })
        .OnRewind([this] { onRewind.Invoke(); });
    t.Pause();
    tween_ = t;
    return true;
}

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
    tween_.Pause();
}

void TweenAnimation::Restart() {
    if ((tween_.IsActive() || Make())) tween_.Restart();
}

void TweenAnimation::Rewind() {
    tween_.Rewind();
}

void TweenAnimation::Complete() {
    if ((tween_.IsActive() || Make())) tween_.Complete();
}

void TweenAnimation::Kill() {
    tween_.Kill();
    tween_.reset();
}

float TweenAnimation::fullDuration() const {
    return delay + duration * static_cast<float>(loops < 0 ? 1 : loops);
}

void TweenAnimation::OnEnable() {
    if (startRan_ && playOnEnable) Play();
}

void TweenAnimation::Start() {
    startRan_ = true;
    if (playOnEnable && !tween_.IsActive()) Play();
}

void TweenAnimation::OnDestroy() {
    Kill();
}

}  // namespace engine
