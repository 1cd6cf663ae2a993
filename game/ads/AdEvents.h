// The one shared instance of each bus event.
#pragma once

#include "game/ads/GameEvent.h"

namespace VelquinPlugin {

class AdEvents {
public:
    static inline VelquinPlugin::AdManagerInitializedEvent AdManagerInitializedEvent{};
    static inline VelquinPlugin::RewardedVideoCompletedEvent RewardedVideoCompletedEvent{};
    static inline VelquinPlugin::RewardedVideoNotCompletedEvent RewardedVideoNotCompletedEvent{};
    static inline VelquinPlugin::RewardedVideoShowing RewardedVideoShowing{};
};

}  // namespace VelquinPlugin
