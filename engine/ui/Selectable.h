// The base of the controls (Button, Slider, Toggle): the interactable switch and the graphic that
// shows the control's state.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour {
public:
    bool interactable = true;
    // The graphic that shows the control; when scene data sets none, the graphic on the same object
    // (taken at Awake).
    Ref<Graphic> targetGraphic;

    // interactable, active and enabled, and allowed by every canvas group above.
    bool IsInteractable() const;

    void Awake() override;
};

}  // namespace engine
