// The plugin's bus events. Raisers pass the shared instances held by AdEvents.
#pragma once

namespace VelquinPlugin {

class GameEvent {
public:
    virtual ~GameEvent() = default;
};

class AdManagerInitializedEvent : public GameEvent {};
class RewardedVideoCompletedEvent : public GameEvent {};
class RewardedVideoNotCompletedEvent : public GameEvent {};
class RewardedVideoShowing : public GameEvent {};

}  // namespace VelquinPlugin
