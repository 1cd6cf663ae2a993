// Pointer events as scene-configurable call lists: scene data wires a press, release, click or drag
// on this object to methods by name (or code adds listeners). Like any handler, it takes every kind of
// pointer event for its object, so parents no longer get them.
#pragma once

#include "engine/ui/ActionList.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    ActionList<const PointerEventData&> onPointerDown;
    ActionList<const PointerEventData&> onPointerUp;
    ActionList<const PointerEventData&> onPointerClick;
    ActionList<const PointerEventData&> onBeginDrag;
    ActionList<const PointerEventData&> onDrag;
    ActionList<const PointerEventData&> onEndDrag;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace engine
