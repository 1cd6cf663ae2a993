// Switches the facade's banner and rectangle when enabled and disabled.
#pragma once

#include "engine/core/Component.h"
#include "game/ads/AdsPluginScript.h"

// While this component is enabled the rectangle ad takes the banner's place, and disabling it
// swaps them back; without a facade instance both switches do nothing.
class NativeAdController : public engine::Behaviour {
public:
    void OnEnable() override {
        if (AdsPluginScript* ads = AdsPluginScript::Instance()) {
            ads->HideBanner();
            ads->ShowRectangleAd();
        }
    }
    void OnDisable() override {
        if (AdsPluginScript* ads = AdsPluginScript::Instance()) {
            ads->ShowBanner();
            ads->HideRectangleAd();
        }
    }
};
