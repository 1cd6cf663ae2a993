// A hold button that keeps the player car's high beams on while a finger is on it. Hidden when the
// on-screen controls are switched off.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class KX_UIHorn : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
public:
    bool isPressing = false;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
