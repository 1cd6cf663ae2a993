/*
 * Selects which opponent cars exist in the race: none for a career race, one for a duel.
 * EnablePVPMode stores its pick as an index, and LineUpOpponent later uses that index to place the
 * car beside the player, so the pick must come first.
 */
#include "game/race/GameModeHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleAI.h"
#include "game/foundation/GameData.h"

void GameModeHandler::Start() {
    if (static_cast<int>(aiCars.size()) != kExpectedCars)
        engine::Log::Warning("Expected 19 AI cars, but got {0}", static_cast<int>(aiCars.size()));
}

void GameModeHandler::EnableCareerMode() {
    engine::Log::Info("Career Mode Selected");
    SetCarsActive(false);
    if (pvpFinishLine) pvpFinishLine->SetActive(false);
}

int GameModeHandler::PickOpponent(int playerIndex, int count) {
    if (count <= 0) return -1;
    if (count == 1) return 0;
    const int i = std::clamp(playerIndex, 0, count - 1);
    // Groups are consecutive blocks of g cars, the last one possibly shorter. With 19 cars g is 5:
    // player 7 gives s = 5 and e = 10, so the candidates are 5, 6, 8 and 9; player 17 gives 15 to
    // 18 without 17.
    const int g = static_cast<int>(std::ceil(count * 0.25));
    const int s = i - i % g;
    const int e = std::min(s + g, count);
    // Candidates are listed rather than drawn until one differs: a group of one would never end.
    std::vector<int> candidates;
    for (int k = s; k < e; ++k)
        if (k != i) candidates.push_back(k);
    // Reached when the player is alone in the block. With 5 cars g is 2, so player 4 has the block
    // 4 to 4 and draws from 0 to 3.
    if (candidates.empty())
        for (int k = 0; k < count; ++k)
            if (k != i) candidates.push_back(k);
    return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

void GameModeHandler::EnablePVPMode() {
    const int count = static_cast<int>(aiCars.size());
    if (count == 0) {
        engine::Log::Error("GameModeHandler: no opponent cars; the duel has no opponent");
        opponentIndex_ = -1;
        if (pvpFinishLine) pvpFinishLine->SetActive(true);
        return;
    }
    const int saved = GameData::SelectedPlayerCarIndex();
    const int index = std::clamp(saved, 0, count - 1);
    if (index != saved) GameData::SetSelectedPlayerCarIndex(index);
    // Hiding every car first leaves a single opponent enabled even when the mode is set up twice.
    SetCarsActive(false);
    opponentIndex_ = PickOpponent(index, count);
    if (engine::VehicleAI* ai = aiCars[opponentIndex_].get()) {
        ai->gameObject()->SetActive(true);
    } else {
        engine::Log::Error("GameModeHandler: opponent car {0} is missing", opponentIndex_);
        // With -1 LineUpOpponent does nothing, while the finish line below is still enabled.
        opponentIndex_ = -1;
    }
    if (pvpFinishLine) pvpFinishLine->SetActive(true);
}

void GameModeHandler::SetCarDistance() {
    for (auto& ai : aiCars)
        if (ai) ai->startFollowDistance = kStartFollowDistance;
}

void GameModeHandler::SetCarsActive(bool active) {
    for (auto& ai : aiCars)
        if (ai) ai->gameObject()->SetActive(active);
}

void GameModeHandler::LineUpOpponent(const engine::Transform& player) {
    if (opponentIndex_ < 0 || opponentIndex_ >= static_cast<int>(aiCars.size())) return;
    engine::VehicleAI* ai = aiCars[opponentIndex_].get();
    if (!ai || !ai->gameObject()->activeInHierarchy()) return;
    engine::Transform* car = ai->transform();
    const engine::Vector3 p = car->position();
    // Only z and the rotation come from the player: an opponent at (3, 0, 40) beside a player at z
    // 120 moves to (3, 0, 120).
    car->SetPositionAndRotation({p.x, p.y, player.position().z}, player.rotation());
    if (auto* body = ai->GetComponent<engine::Rigidbody>()) {
        // Clears motion gathered before the move, so the car does not carry it into the duel.
        body->velocity = engine::Vector3::zero();
        body->angularVelocity = engine::Vector3::zero();
    }
}
