// The high-priority rewarded unit; the remote switch "Use_Rewarded_MultiAdUnit" can turn it off.
#pragma once

#include "game/ads/MaxFullscreenAd.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

class MaxRewardedHi : public MaxFullscreenAd {
public:
    // Passed to the load gate at each LoadAd rather than read once at construction.
    static constexpr const char* RewardedMultiAdUnitKey = RemoteConfig::kUseRewardedMultiAdUnit;

    // The RewardedVideo type makes the base class listen for the reward and raise the completed or
    // not-completed event. The closing true has its handlers removed on destruction.
    MaxRewardedHi()
        : MaxFullscreenAd(AdType::RewardedVideo, AdPriority::Hi,
                          Texts{RewardedMultiAdUnitKey, "Trying to load Rewarded ad: {3}",
                                " {0} {1} {2} ad loaded with response : ",
                                "{0} {1} {2} Load Called But This Ad Is Disabled/Removed.", true}) {}

protected:
    engine::LogLevel initFailureLevel() const override { return engine::LogLevel::Info; }
};

}  // namespace VelquinPlugin
