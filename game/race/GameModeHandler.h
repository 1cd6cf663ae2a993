// The duel's mode switch in the race scene: in a career race it hides every opponent car and the duel
// finish line; in a duel it picks one opponent of the player's car group and enables it with the line.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
class VehicleAI;
}  // namespace engine

class GameModeHandler : public engine::Behaviour {
public:
    static constexpr int kExpectedCars = 19;
    static constexpr float kStartFollowDistance = 50000;

    // The opponent cars' computer drivers, indexed like the player car list: entry i is the
    // counterpart of the player's car i.
    std::vector<engine::Ref<engine::VehicleAI>> aiCars;
    engine::Ref<engine::GameObject> pvpFinishLine;

    // The index of the opponent picked by the last EnablePVPMode, -1 when none.
    int opponentIndex() const { return opponentIndex_; }

    void EnableCareerMode();
    // Clamps and saves the player's car index, then enables one opponent of the player's group and the
    // duel finish line.
    void EnablePVPMode();
    // The opponents start following their target from any distance (the race has started).
    void SetCarDistance();
    void SetCarsActive(bool active);
    // Brings the enabled opponent level with the player car (its own lane kept), so that both start
    // the duel side by side wherever the intro drive left the player.
    void LineUpOpponent(const engine::Transform& player);

    // The opponent for player car `playerIndex` among `count` cars: a different car of the player's
    // group of ceil(count / 4) neighbours, drawn uniformly; another car of the list when the group
    // holds only the player's; the player's own index when the list holds one car; -1 when it is empty.
    static int PickOpponent(int playerIndex, int count);

    void Start() override;

private:
    int opponentIndex_ = -1;
};
