// A trigger that makes the UI button on an entering collider's object interactable while it stays.
#pragma once

#include "engine/core/Component.h"

class EnableButton : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
