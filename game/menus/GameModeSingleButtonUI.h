// One button of the mode row: pressable exactly when not locked, with its lock icon shown while
// locked.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class GameModeSingleButtonUI : public engine::Behaviour {
public:
    static constexpr const char* kClickSound = "Menu transition-16997e13-1145-4e80-a2e1-02867d7ba6b1";

    engine::Ref<engine::Button> button;  // own button if unset
    engine::Ref<engine::GameObject> lockIcon;
    bool isLocked = true;

    void Awake() override;
    void OnEnable() override;
    void ApplyLockLook();
};
