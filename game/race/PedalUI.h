// An on-screen pedal or steering button of the race HUD: holds its car control (a button of the
// vehicle controller's input panel) pressed while a finger is on it. A button on the same object
// that is not interactable, or a hidden picture, takes no press; hiding the widget lets go.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class MobileButton;
}

class PedalUI : public engine::Behaviour,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler {
public:
    engine::Ref<engine::MobileButton> control;  // the car input it holds (scene data)

    bool held() const { return held_; }

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnDisable() override;

private:
    void Let();
    bool held_ = false;
};
