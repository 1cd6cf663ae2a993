/*
 * Keeps one value inside a range and shows it through the anchors of the fill and handle
 * rectangles. Pointer input becomes a fraction of the slider's own rectangle, then a value, and
 * joins the other setters in Set, which clamps, stores, redraws and then notifies. Changing the
 * range or the rounding sends the present value through Set again, so it is made to fit at once.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits are sorted because min_ may be above max_, for instance while the two are being
    // set one by one.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) {
        // The same value can stand elsewhere in a changed range: 5 moves from 0.5 to 0.25 when the
        // range 0..10 becomes 0..20.
        UpdateVisuals();
        return;
    }
    value_ = v;
    // Drawn before listeners run, so they find the slider already up to date.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute.
    if (Mathf::Approximately(min_, max_)) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * Mathf::Clamp01(t));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    // The fraction runs from the low side, so reversed directions mirror it: at 0.3 from right to
    // left the fill spans 0.7..1 and the handle sits at 0.7. Anchors across the slider are left as
    // they are.
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
        if (axis == 0) {
            mn.x = reverse ? 1 - t : 0;
            mx.x = reverse ? 1 : t;
        } else {
            mn.y = reverse ? 1 - t : 0;
            mx.y = reverse ? 1 : t;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        float at = reverse ? 1 - t : t;
        if (axis == 0) {
            mn.x = mx.x = at;
        } else {
            mn.y = mx.y = at;
        }
        handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!IsInteractable()) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    Rect r = rt->rect();
    Vector2 local = rt->ScreenPointToLocal(screen);
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float span = horizontal ? r.width : r.height;
    if (span <= 0) return;
    // Subtracting the rectangle's low edge makes this independent of the pivot. With the edge at
    // -100, a width of 200 and the pointer at 50, the fraction is 0.75. Pointers outside the
    // rectangle are clamped later, in SetNormalizedValue.
    float t = horizontal ? (local.x - r.x) / span : (local.y - r.y) / span;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e.position);
}
void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e.position);
}

}  // namespace engine
