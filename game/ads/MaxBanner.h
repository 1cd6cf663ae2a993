// The banner of the mediation network; it shows itself once loaded unless told otherwise.
#pragma once

#include "game/ads/MaxViewAd.h"

namespace VelquinPlugin {

class MaxBanner : public MaxViewAd {
public:
    // Read through position() at each LoadAd, so a change moves the banner only when it is next
    // created.
    engine::MediationViewPosition bannerPosition = engine::MediationViewPosition::BottomCenter;
    bool selfShowOnLoad = true;

    MaxBanner()
        : MaxViewAd(
              AdType::Banner,
              Texts{"Trying to load banner ad: ", "Banner ad loaded successfully: ", nullptr, nullptr}) {}

protected:
    engine::MediationViewPosition position() const override { return bannerPosition; }
    // Asked when the load succeeds, not when it is requested, so clearing selfShowOnLoad while a
    // load is out still keeps the banner from showing itself.
    bool showOnLoad() const override { return selfShowOnLoad; }
    engine::LogLevel initFailureLevel() const override { return engine::LogLevel::Info; }
    const char* initFailureText() const override {
        return "{0} {1} {2} ID's List Is Empty Or Ad Is Disabled";
    }
};

}  // namespace VelquinPlugin
