// A scroll view: dragging moves `content` inside `viewport` (the scroll view's own rectangle when
// unset). On release the content keeps its velocity, slowing by decelerationRate per second (inertia);
// Elastic movement pulls content dragged past its bounds back, Clamped keeps it inside. Motion runs on
// real time in LateUpdate.
//
// Normalised position: 0 shows the content's left (bottom) edge, 1 its right (top) edge, per axis,
// along which the content is larger than the viewport (0 where it is not).
#pragma once

#include "engine/ui/ActionList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to pull back
    bool inertia = true;
    float decelerationRate = 0.135f;     // velocity kept after one second
    ActionList<Vector2> onValueChanged;  // the normalised position after a change

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;
    // How far the content must move to be back inside its bounds.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 local);
    void SetNormalized(int axis, float v);
    float GetNormalized(int axis) const;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevContentPosition_;
    bool havePrev_ = false;
};

}  // namespace engine
