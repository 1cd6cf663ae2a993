// The persistent canvas that holds the two reward popups (free cash, free gold). One per process;
// the first one wins. The payout only activates a popup; the popup closes itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PresistanceCanvas : public engine::Behaviour {
public:
    static PresistanceCanvas* Instance() { return instance_.get(); }

    engine::Ref<engine::GameObject> claimCash;  // scene data, inactive until a reward
    engine::Ref<engine::GameObject> claimGold;

    void ShowClaimCash() { Activate(claimCash); }
    void ShowClaimGold() { Activate(claimGold); }

    void Awake() override;

private:
    static void Activate(const engine::Ref<engine::GameObject>& popup);
    static inline engine::Ref<PresistanceCanvas> instance_;
};
