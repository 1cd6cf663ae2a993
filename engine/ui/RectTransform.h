// The transform of a UI element: a rectangle placed relative to its parent's rectangle by anchors
// (fractions of the parent's size), a pivot (the fraction of its own size that its position names),
// an anchored position (the pivot's offset from the anchor point) and a size delta (its size minus
// the size the anchors span).
//
//   size            = parentSize * (anchorMax - anchorMin) + sizeDelta
//   local position  = anchor reference point + anchoredPosition, where the reference point is the
//                     point of the parent's rectangle at anchorMin + (anchorMax - anchorMin) * pivot
//
// The anchored position is derived from the local position, so moving the transform (a local-position
// tween, a re-parent) moves the anchored position with it. Changing a rectangle's size, anchors or
// pivot keeps the anchored positions of everything below it and resizes stretched children.
// Under an overlay canvas, world coordinates are screen pixels (origin bottom-left).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    // Makes a UI object (a game object with a RectTransform, 100x100) under `parent`, placed at its
    // anchors (anchored position 0, 0).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    // The object's RectTransform, or null when it has a plain transform.
    static RectTransform* Of(const GameObject* go);
    // The object's RectTransform, replacing a plain transform first (call it before the object's
    // components look at their transform, e.g. right after GameObject::Create).
    static RectTransform* Ensure(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps the anchored position (the rectangle moves around the new pivot).
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Stretches between the anchors with the given margins (offsetMin from the lower-left anchor,
    // offsetMax from the upper-right one).
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);
    // Moves the anchored position `share` of the way to `target` on each axis: the same as setting
    // p + (target - p) * share, with one look at the parent's rectangle instead of two.
    void MoveAnchoredPositionTowards(Vector2 target, float share);

    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const;
    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;
    // The parent's rectangle in the parent's local space (zero at the origin for a plain parent).
    Rect parentRectangle() const;

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The axis-aligned bounds of the world corners (screen pixels under an overlay canvas).
    Rect worldRect() const;
    Vector3 worldCenter() const;
    // A world point in this rectangle's local space (x and y).
    Vector2 WorldToLocal(Vector3 world) const;
    // A screen point in this rectangle's local space (overlay canvases: screen = world).
    Vector2 ScreenPointToLocal(Vector2 screen) const { return WorldToLocal(Vector3(screen)); }
    bool ContainsScreenPoint(Vector2 screen) const;

    // The anchor reference point in the parent's local space (see the top of this file).
    Vector2 anchorReference() const;

private:
    struct Saved;
    void ChangeRect(const std::function<void()>& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
