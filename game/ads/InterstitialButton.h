// A test button: asks the orchestrator for an interstitial.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/ads/HybridAdManager.h"

namespace VelquinPlugin {

// Ties the button on its own object to the manager: Start registers the press handler and
// OnDestroy takes it away again, so no press reaches a destroyed component. Without a button on
// the object, both steps do nothing.
class InterstitialButton : public engine::Behaviour {
public:
    void Start() override {
        button_ = engine::Ref<engine::Button>(GetComponent<engine::Button>());
        if (button_) button_->onClick.AddListener(this, &InterstitialButton::OnPressed);
    }
    void OnDestroy() override {
        if (button_) button_->onClick.RemoveListener(this, &InterstitialButton::OnPressed);
    }
    void OnPressed() { HybridAdManager::Instance()->ShowInterstitial(); }

private:
    engine::Ref<engine::Button> button_;
};

}  // namespace VelquinPlugin
