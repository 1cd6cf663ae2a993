// The reward a caller chooses before asking for a rewarded ad.
#pragma once

#include <string>

enum class RewardType {
    normal = 0,
    freeCash = 1,
    upgrade = 2,
    freeGold = 3,
    nitroPlus = 4,
    tryCar = 5,
    cashX2 = 6
};

std::string ToString(RewardType t);
