/*
 * Scrolls by changing the content's anchored position, with view and content bounds both measured
 * in the view's local space so they can be compared directly. CalculateOffset is the shared rule
 * for limits: given a proposed move, it returns the correction that closes a gap at an edge. While
 * dragging_ is set, OnDrag places the content from the positions saved by OnBeginDrag, and
 * LateUpdate only measures velocity_. Once the drag ends, LateUpdate uses that velocity to glide,
 * spring back or clamp. Normalised positions are worked out from the same bounds on request and
 * are not stored.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

// How far an over-dragged elastic view follows the pointer.
float RubberDelta(float overStretching, float viewSize) {
    // The view size is a divisor below, so an empty view gives no stretch.
    if (viewSize <= 0) return 0;
    // The result grows ever more slowly and stays below viewSize. With a view of 200 and a pointer
    // 100 past the edge: 100 * 0.55 / 200 = 0.275, 1 - 1 / 1.275 = 0.216, so the content shows
    // about 43 past the edge.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Rect r = v->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// Measures the content as an axis-aligned box in the view's local space, so scale and rotation
// between the two are included. The result is at least as large as the view on both axes, which
// CalculateOffset and GetNormalized rely on.
ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Both extremes start at a real corner; starting at zero would wrongly pull the origin into
    // the box.
    Vector2 mn = v->WorldToLocal(corners[0]), mx = mn;
    for (int i = 1; i < 4; ++i) {
        Vector2 p = v->WorldToLocal(corners[i]);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    Bounds2 view = ViewBounds();
    Vector2 vs = view.size();
    for (int axis = 0; axis < 2; ++axis) {
        float size = Axis(mx, axis) - Axis(mn, axis);
        float excess = Axis(vs, axis) - size;
        // Content 60 wide in a view of 100 has an excess of 40. With pivot 0.25 the box grows by
        // 10 on the low side and 30 on the high side; with pivot 1 the high edge stays put, so
        // short content rests against that edge.
        if (excess > 0) {
            float pivot = Axis(c->pivot(), axis);
            SetAxis(mn, axis, Axis(mn, axis) - excess * pivot);
            SetAxis(mx, axis, Axis(mx, axis) + excess * (1 - pivot));
        }
    }
    return {mn, mx};
}

// Takes a move not yet made and returns what to add to it. With the view at 0..100, content at
// -50..150 and a delta of 80, the content's left edge would land at 30, so the offset is -30. Axes
// that are switched off give 0, as does Unrestricted movement.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds2 view = ViewBounds();
    Bounds2 cb = ContentBounds();
    Vector2 mn = cb.min, mx = cb.max;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        // The content box is never smaller than the view, so a gap can open at only one of the two
        // edges and one correction is enough.
        if (mn.x > view.min.x) {
            offset.x = view.min.x - mn.x;
        } else if (mx.x < view.max.x) {
            offset.x = view.max.x - mx.x;
        }
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        if (mx.y < view.max.y) {
            offset.y = view.max.y - mx.y;
        } else if (mn.y > view.min.y) {
            offset.y = view.min.y - mn.y;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 local) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // A locked axis keeps its present coordinate, whatever the drag or the glide asked for.
    if (!horizontal) local.x = current.x;
    if (!vertical) local.y = current.y;
    // Without a real move listeners are not called, so a drag along a locked axis raises nothing.
    if (local == current) return;
    c->SetAnchoredPosition(local);
    onValueChanged.Invoke(normalizedPosition());
}

// Gives the share of the hidden length that lies before the view's low edge. View 0..100 and
// content -50..150 give 50 / (200 - 100) = 0.5. Content pulled past an edge gives values below 0
// or above 1.
float ScrollRect::GetNormalized(int axis) const {
    if (!content || !viewRect()) return 0;
    Bounds2 view = ViewBounds();
    Bounds2 cb = ContentBounds();
    float contentSize = Axis(cb.size(), axis), viewSize = Axis(view.size(), axis);
    float viewMin = Axis(view.min, axis), contentMin = Axis(cb.min, axis);
    // Nothing is hidden here, so the division below would be by zero or nearly so; the answer is
    // just which side the content sits on.
    if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

// The inverse of GetNormalized: finds where the content's low edge must be and shifts the anchored
// position by the difference. With the bounds 0..100 and -50..150 and a request of 0.25, the edge
// must go from -50 to -25, so the position rises by 25. The request is not clamped, and the
// horizontal and vertical switches are not consulted.
void ScrollRect::SetNormalized(int axis, float v) {
    RectTransform* c = content.get();
    if (!c || !viewRect()) return;
    Bounds2 view = ViewBounds();
    Bounds2 cb = ContentBounds();
    float hidden = Axis(cb.size(), axis) - Axis(view.size(), axis);
    float wantedMin = Axis(view.min, axis) - v * hidden;
    Vector2 pos = c->anchoredPosition();
    float next = Axis(pos, axis) + wantedMin - Axis(cb.min, axis);
    // Differences up to 0.01 count as rounding, so setting the present position again does not
    // call listeners.
    if (std::fabs(Axis(pos, axis) - next) > 0.01f) {
        SetAxis(pos, axis, next);
        c->SetAnchoredPosition(pos);
        onValueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    return {GetNormalized(0), GetNormalized(1)};
}
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // The axes are set one after the other, so listeners can be called twice, the first time with
    // only x changed.
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return GetNormalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalized(0, v);
}
float ScrollRect::verticalNormalizedPosition() const {
    return GetNormalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalized(1, v);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    // Ends a glide still under way; otherwise LateUpdate would blend the old speed into the
    // velocity of the new drag.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* v = viewRect();
    if (!isActiveAndEnabled() || !v || !content) return;
    dragging_ = true;
    // Both start points are kept for the whole drag. OnDrag measures from them rather than adding
    // up steps, so rounding and edge corrections do not build up.
    pointerStartLocal_ = v->ScreenPointToLocal(e.position);
    contentStartPosition_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* v = viewRect();
    // A drag whose start was refused, or that was cut short by OnDisable, is ignored until the
    // next OnBeginDrag.
    if (!dragging_ || !isActiveAndEnabled() || !v || !content) return;
    Vector2 pointerDelta = v->ScreenPointToLocal(e.position) - pointerStartLocal_;
    Vector2 position = contentStartPosition_ + pointerDelta;
    // CalculateOffset adds its argument to the present bounds, so it needs the move from the
    // current position, not from the start of the drag.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize = ViewBounds().size();
        // The full correction has just put the content on the edge; subtracting the damped part,
        // which has the offset's sign, lets it out again by a fraction of the overshoot. Clamped
        // movement skips this and stays on the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
    // Forgets the last position, so moves made while disabled are not taken for drag speed later.
    havePrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // The pointer owns the position during a drag, so the glide and the pull back wait for its
    // end.
    if (!dragging_ && dt > 0 && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float v = Axis(velocity_, axis);
            float off = Axis(offset, axis);
            // The pull back comes before the inertia case, so stretched content returns even with
            // inertia off. SmoothDamp updates the velocity as it goes, which carries the release
            // speed into the spring.
            if (movementType == MovementType::Elastic && off != 0) {
                float p = Axis(position, axis);
                float next = Mathf::SmoothDamp(p, p + off, v, std::max(elasticity, 1e-4f), dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(position, axis, next);
            } else if (inertia) {
                // Raising to the power of dt makes the slowing independent of frame rate: at
                // 0.135, half a second keeps about 0.37 of the speed, and two such steps keep
                // 0.135.
                v *= std::pow(decelerationRate, dt);
                // The decay alone would never reach zero, so speeds under 1 unit per second count
                // as stopped.
                if (std::fabs(v) < 1) v = 0;
                SetAxis(position, axis, Axis(position, axis) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(velocity_, axis, v);
        }
        // The glide may have run past an edge this frame; the correction is applied before the
        // position is set, so listeners never see the overshoot.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        Vector2 newVelocity = (c->anchoredPosition() - prevContentPosition_) / dt;
        // Blends towards the latest speed to even out jerky pointer input. A frame of 0.02 s takes
        // 0.2 of the new value; frames of 0.1 s or longer replace it.
        velocity_ = Vector2::LerpUnclamped(velocity_, newVelocity, std::min(1.0f, dt * 10));
    }
    // Recorded outside drags too, so the first frame of a drag is compared with the frame just
    // before it.
    prevContentPosition_ = c->anchoredPosition();
    havePrev_ = true;
}

}  // namespace engine
