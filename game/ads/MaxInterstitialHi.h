// The high-priority interstitial unit; the remote switch "Use_Interstitial_MultiAdUnit" can turn it off.
#pragma once

#include "game/ads/MaxFullscreenAd.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

class MaxInterstitialHi : public MaxFullscreenAd {
public:
    // Passed to the load gate at each LoadAd rather than read once at construction.
    static constexpr const char* InterstitialMultiAdUnitKey = RemoteConfig::kUseInterstitialMultiAdUnit;

    // The load line has no {3}, so the log does not name the identifier being requested. The
    // closing true makes the base class remove its network handlers when the unit is destroyed.
    MaxInterstitialHi()
        : MaxFullscreenAd(AdType::Interstitial, AdPriority::Hi,
                          Texts{InterstitialMultiAdUnitKey, "Loading the {0} {1} {2}.",
                                "{0} {1} {2} ad loaded with response : ",
                                "{0} {1} {2} Load Called But This Ad Is Disabled/Removed.", true}) {}

protected:
    engine::LogLevel initFailureLevel() const override { return engine::LogLevel::Info; }
};

}  // namespace VelquinPlugin
