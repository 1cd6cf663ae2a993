// The low-priority interstitial unit, asked when the high-priority one has nothing to show.
#pragma once

#include "game/ads/MaxFullscreenAd.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

class MaxInterstitialLo : public MaxFullscreenAd {
public:
    MaxInterstitialLo()
        : MaxFullscreenAd(AdType::Interstitial, AdPriority::Lo,
                          Texts{nullptr, "Loading the {0} {1} {2}.", "{0} {1} {2} ad loaded with response : ",
                                "{0} {1} {2} Load Called But This Ad Is Disabled/Removed.", true}) {}

protected:
    engine::LogLevel initFailureLevel() const override { return engine::LogLevel::Error; }
};

}  // namespace VelquinPlugin
