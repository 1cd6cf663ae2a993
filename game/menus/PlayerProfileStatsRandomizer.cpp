/*
 * Draws one set of opponent stats at start and hands it to the card in a single UpdateStats call;
 * without a card the draws go nowhere.
 */
#include "game/menus/PlayerProfileStatsRandomizer.h"

#include "engine/core/Random.h"

void PlayerProfileStatsRandomizer::Start() {
    // An emptied scene list would leave the draw below nothing to index.
    if (randomNames.empty()) randomNames.push_back("Rival");
    const std::string name = randomNames[engine::Random::Range(0, static_cast<int>(randomNames.size()))];
    const int level = engine::Random::Range(1, 20);
    const int wins = engine::Random::Range(0, 5);
    const int losses = engine::Random::Range(0, 5);
    std::optional<std::string> sprite;
    if (!playerSprites.empty())
        sprite = playerSprites[engine::Random::Range(0, static_cast<int>(playerSprites.size()))];
    if (playerCardUI) playerCardUI->UpdateStats(name, level, wins, losses, sprite);
}
