/*
 * Derives a UI rectangle from its anchors, pivot and size delta, working up through the parents on
 * each call with nothing cached. The position itself is held only as the transform's local
 * position; the anchored position is computed from it and the anchor reference point. Setters that
 * alter the shape therefore go through ChangeRect, which records anchored positions before the
 * change and writes them back after it. World-space queries build on rect() and the transform's
 * point conversions.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->ReplaceTransform<RectTransform>();
    if (rt->parentRect()) rt->SetAnchoredPosition({0, 0});  // at its anchors, whatever the parent's pivot
    return rt;
}

RectTransform* RectTransform::Of(const GameObject* go) {
    if (!go) return nullptr;
    Transform* t = go->transform();
    // UI code asks this every frame; a plain RectTransform needs no cast through the class tree.
    if (t && typeid(*t) == typeid(RectTransform)) return static_cast<RectTransform*>(t);
    // Reached for classes derived from RectTransform, which the exact type test does not match,
    // and for plain transforms, which give null.
    return dynamic_cast<RectTransform*>(t);
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = Of(go)) return rt;
    return go->ReplaceTransform<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = parent();
    if (p && typeid(*p) == typeid(RectTransform)) return static_cast<RectTransform*>(p);
    return dynamic_cast<RectTransform*>(p);
}

Rect RectTransform::parentRectangle() const {
    if (auto* p = parentRect()) return p->rect();
    return {};
}

Vector2 RectTransform::size() const {
    Rect pr = parentRectangle();
    // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of -20, the width is 400 *
    // 0.5 - 20 = 180.
    return {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    // The pivot is the local origin, so a width of 100 with pivot 0.25 runs from -25 to 75.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::anchorReference() const {
    // Without a parent rectangle this is all zero, so the reference is the origin and the anchored
    // position equals the local one.
    Rect pr = parentRectangle();
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = localPosition();
    Vector2 ref = anchorReference();
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ref = anchorReference();
    Vector3 lp = localPosition();
    Vector3 next(ref.x + p.x, ref.y + p.y, lp.z);
    // Writing only on a real difference spares the transform a needless update. The local z is
    // carried over unchanged.
    if (next.x != lp.x || next.y != lp.y) SetLocalPosition(next);
}

void RectTransform::MoveAnchoredPositionTowards(Vector2 target, float share) {
    Vector2 ref = anchorReference();
    Vector3 lp = localPosition();
    Vector2 p{lp.x - ref.x, lp.y - ref.y};
    // A share of 1 lands on the target and 0 stays put; from 10 towards 50, a share of 0.25 gives
    // 20.
    p = p + (target - p) * share;
    Vector3 next(ref.x + p.x, ref.y + p.y, lp.z);
    if (next.x != lp.x || next.y != lp.y) SetLocalPosition(next);
}

void RectTransform::SetAnchoredPositionX(float x) {
    SetAnchoredPosition({x, anchoredPosition().y});
}
void RectTransform::SetAnchoredPositionY(float y) {
    SetAnchoredPosition({anchoredPosition().x, y});
}

struct RectTransform::Saved {
    RectTransform* rt;
    Vector2 anchored;
};

// Keeps this rectangle's anchored position and those of everything below it across a change of
// size, anchors or pivot (sizes follow from the anchors, positions are derived from local positions).
void RectTransform::ChangeRect(const std::function<void()>& change) {
    std::vector<Saved> saved;
    // Walks the tree with an explicit stack and does not go below a plain transform. Rectangles
    // under one see a zero parent rectangle, so this change cannot shift their reference points.
    std::vector<RectTransform*> stack{this};
    while (!stack.empty()) {
        RectTransform* cur = stack.back();
        stack.pop_back();
        for (Transform* c : cur->children()) {
            if (auto* crt = dynamic_cast<RectTransform*>(c)) {
                saved.push_back({crt, crt->anchoredPosition()});
                stack.push_back(crt);
            }
        }
    }
    // This must be read before `change` runs, as the reference point it is measured from depends
    // on the anchors and pivot.
    Vector2 own = anchoredPosition();
    change();
    SetAnchoredPosition(own);
    // The order of restoring is free: reference points depend on parents' sizes and pivots, not on
    // their local positions.
    for (const Saved& s : saved)
        s.rt->SetAnchoredPosition(s.anchored);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    ChangeRect([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    ChangeRect([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Both anchors change inside one call, so the subtree is saved and restored once, not twice.
    ChangeRect([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    ChangeRect([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    ChangeRect([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
    Rect pr = parentRectangle();
    Vector2 d = sizeDelta_;
    if (axis == 0) {
        // Solves the size formula for the delta: for a size of 150 under a parent 400 wide with
        // anchors spanning half of it, the delta is 150 - 200 = -50.
        d.x = s - pr.width * (anchorMax_.x - anchorMin_.x);
    } else {
        d.y = s - pr.height * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(d);
}

Vector2 RectTransform::offsetMin() const {
    Vector2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsets(Vector2 offMin, Vector2 offMax) {
    Vector2 sd = offMax - offMin;
    // Reverses offsetMin and offsetMax: offsets -40 and 60 with pivot 0.5 give a size delta of 100
    // and an anchored position of -40 + 50 = 10. SetSizeDelta keeps the old anchored position, so
    // the new one is set separately.
    Vector2 ap{offMin.x + sd.x * pivot_.x, offMin.y + sd.y * pivot_.y};
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = TransformPoint({r.x, r.y, 0});
    corners[1] = TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    // Once rotated or mirrored, any of the four corners can be the extreme one, so all are
    // compared.
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vector3 RectTransform::worldCenter() const {
    // The centre is worked out from the rectangle because the transform's own position marks the
    // pivot, which need not be in the middle.
    Rect r = rect();
    return TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
}

Vector2 RectTransform::WorldToLocal(Vector3 world) const {
    Vector3 l = InverseTransformPoint(world);
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // Testing in local space follows the rectangle's rotation and scale, where worldRect() would
    // also accept points in the empty corners of its bounds.
    return rect().Contains(ScreenPointToLocal(screen));
}

}  // namespace engine
