// Pointer (touch or mouse) events and the handler interfaces any Behaviour can implement:
//
//   class Pedal : public engine::Behaviour, public engine::IPointerDownHandler, public
//   engine::IPointerUpHandler {
//       void OnPointerDown(const engine::PointerEventData& e) override { ... }
//       void OnPointerUp(const engine::PointerEventData& e) override { ... }
//   };
//
// The EventSystem sends each event to the first object, from the hit object up its parents, that has
// an enabled handler of that kind, and there to every such handler. Positions are screen pixels with
// the origin at the lower left.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                    // where the pointer is now
    Vector2 delta;                       // movement since the pointer's previous event
    Vector2 pressPosition;               // where it went down
    GameObject* hit = nullptr;           // the top-most raycast target under the pointer now
    GameObject* pointerPress = nullptr;  // the object that took the press (down or click handler)
    GameObject* pointerDrag = nullptr;   // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// A press and a release on the same object (not after a drag that another object took).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// At the press, on the object that would take a drag (scroll views stop their motion here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};
// Once the pointer moved the drag threshold from where it went down.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
// Each move while dragging, with the movement in `delta`.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
// At the release after a drag: `pressPosition` and `position` are the drag's start and end.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
