// A checkpoint of a career level: a trigger volume on the road. A regular one gives the player
// extra seconds and moves the level's next-checkpoint index on; the final one starts the finish
// cut scene. A duel opponent reaching any checkpoint fails the race.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/race/Roster.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class CheckPoint : public engine::Behaviour, public Roster<CheckPoint> {
public:
    engine::Ref<engine::GameObject> checkpointIcon;  // scene data
    float addTime = 10;                              // seconds added to the race timer
    bool isFinal = false;                            // the level's last checkpoint

    // Before anything else is done for a pass of a regular checkpoint, with addTime.
    static inline engine::Event<float> OnTimerAddRequest;
    // After the player passed any checkpoint, regular or final.
    static inline engine::Event<> OnCheckPointPassed;

    // The player has passed this checkpoint (a pass counts once, however many of the car's
    // colliders enter).
    bool passed() const { return passed_; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool passed_ = false;
};
