// The low-priority app-open unit of the mediation network.
#pragma once

#include "game/ads/MaxFullscreenAd.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

class MaxAppOpenLo : public MaxFullscreenAd {
public:
    // The Splash type selects the network's app-open format in the base class, which then
    // registers no displayed handler for it. The null key means that this unit has no remote
    // switch.
    MaxAppOpenLo()
        : MaxFullscreenAd(
              AdType::Splash, AdPriority::Lo,
              Texts{nullptr, "Trying to load {0} {1} {2} ad: {3}", "{0} {1} {2} ad loaded with response : ",
                    "{0} {1} {2} Load Called But This Ad Is Disabled.", false}) {}

protected:
    engine::LogLevel initFailureLevel() const override { return engine::LogLevel::Error; }
};

}  // namespace VelquinPlugin
