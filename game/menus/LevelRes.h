// One career level as the level map shows it.
#pragma once

#include <string>

struct LevelRes {
    std::string levelNo;           // number text shown on the panel
    std::string missionStatement;  // objective text
    int cash = 0;                  // cash shown for the level
    std::string bonusStatement;    // bonus text
    int gold = 0;                  // bonus gold shown for the level
    int levelScene = 0;            // scene build index (older level grid only)
    bool hasRecommendCar = false;
    int recomendation_index = 0;
    std::string recomendedCar_sprite;
    bool hasUpgradRecomend = false;
    int recomanedSpeed = 0;  // km/h; set when the map first runs
    // The race level's name, under which the race saves that its bonus gold was paid; empty: no
    // record to read.
    std::string bonusKey;
};
