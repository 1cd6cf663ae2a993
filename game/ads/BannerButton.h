// A test button: runs a banner command through the orchestrator.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/ads/HybridAdManager.h"

namespace VelquinPlugin {

class BannerButton : public engine::Behaviour {
public:
    BannerFunctionToExecute bannerFunctionToExecute = BannerFunctionToExecute::Show;

    void Start() override {
        // The Ref lets OnDestroy skip the unsubscribe when the button is missing or was destroyed
        // first.
        button_ = engine::Ref<engine::Button>(GetComponent<engine::Button>());
        if (button_) button_->onClick.AddListener(this, &BannerButton::OnPressed);
    }
    void OnDestroy() override {
        if (button_) button_->onClick.RemoveListener(this, &BannerButton::OnPressed);
    }
    // The command is read at each press, so changing the field affects the next press;
    // HandleBanner logs an error if there is no Admob banner.
    void OnPressed() { HybridAdManager::Instance()->HandleBanner(bannerFunctionToExecute); }

private:
    engine::Ref<engine::Button> button_;
};

}  // namespace VelquinPlugin
