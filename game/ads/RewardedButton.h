// A test button: asks the orchestrator for a rewarded ad and logs "Reward Given." on completion.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/HybridAdManager.h"

namespace VelquinPlugin {

class RewardedButton : public engine::Behaviour {
public:
    void Start() override {
        button_ = engine::Ref<engine::Button>(GetComponent<engine::Button>());
        if (button_) button_->onClick.AddListener(this, &RewardedButton::OnPressed);
    }
    void OnDestroy() override {
        if (button_) button_->onClick.RemoveListener(this, &RewardedButton::OnPressed);
    }
    void OnPressed() {
        engine::Ref<RewardedButton> self(this);
        HybridAdManager::Instance()->ShowRewarded([self] {
            if (self) self->GiveReward();
        });
    }
    void GiveReward() { engine::Log::Info("Reward Given."); }

private:
    engine::Ref<engine::Button> button_;
};

}  // namespace VelquinPlugin
