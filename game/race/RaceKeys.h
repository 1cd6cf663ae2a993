// Keyboard and gamepad shortcuts of the race's on-screen gauges (nitro, slow motion) act only while
// the race runs: after the start, before the end, and not while time is stopped (a pause).
#pragma once

#include "engine/core/Time.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"

inline bool RaceKeysLive() {
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    if (!race || !race->gameStarted || engine::Time::timeScale() <= 0) return false;
    KX_PlayerHandler* car = KX_PlayerHandler::Instance();
    return car && !car->gameOver;
}
