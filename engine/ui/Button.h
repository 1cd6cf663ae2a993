// A button: a click (press and release on it) runs onClick when the button is interactable.
// onClick.Invoke() runs the listeners whatever the interactable state (a keyboard shortcut does that);
// Press() is a click that honours it.
#pragma once

#include "engine/ui/ActionList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    ActionList<> onClick;

    // As a pointer click: runs onClick and returns true when the button is interactable.
    bool Press();

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
