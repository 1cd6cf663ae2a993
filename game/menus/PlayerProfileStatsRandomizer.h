// Fills the opponent's card of the matchmaking show with a random name, level, duel record and
// picture once, when the menu scene starts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/menus/PlayerCardUI.h"

class PlayerProfileStatsRandomizer : public engine::Behaviour {
public:
    engine::Ref<PlayerCardUI> playerCardUI;
    std::vector<std::string> playerSprites;  // may be empty: the card keeps its own picture
    std::vector<std::string> randomNames = {"ShadowWolf",   "BlazeKing",    "FrostNova",   "IronFist",
                                            "StormBreaker", "CrimsonViper", "NightStalker"};

    void Start() override;
};
