// The low-priority rewarded unit.
#pragma once

#include "game/ads/MaxFullscreenAd.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

class MaxRewardedLo : public MaxFullscreenAd {
public:
    // The null key leaves this unit without a remote switch. Like the high-priority unit, it
    // raises the completed and not-completed events through the base class because of its
    // RewardedVideo type.
    MaxRewardedLo()
        : MaxFullscreenAd(
              AdType::RewardedVideo, AdPriority::Lo,
              Texts{nullptr, "Trying to load Rewarded ad: {3}", " {0} {1} {2} ad loaded with response : ",
                    "{0} {1} {2} Load Called But This Ad Is Disabled/Removed.", true}) {}

protected:
    engine::LogLevel initFailureLevel() const override { return engine::LogLevel::Info; }
};

}  // namespace VelquinPlugin
