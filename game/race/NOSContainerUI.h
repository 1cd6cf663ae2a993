// The nitro's three charge pips, following the count of charges left.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class NOSContainerUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fill1, fill2, fill3;

    void Awake() override;
    void OnDestroy() override;
    void NitroButtonUI_OnNitroCountDecreased(int count);
};
