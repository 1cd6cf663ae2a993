// One player card of the matchmaking show: name, level, duel record, picture and the staked cash.
// The opponent's card starts hidden and is revealed when the match is found.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PlayerCardUI : public engine::Behaviour {
public:
    enum class SlideDirection { Left = 0, Right = 1 };

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::Text> playerNameText, playerLevelText, playerCashText;
    engine::Ref<engine::GameObject> statsUI;
    engine::Ref<engine::Text> winCountText, loseCountText;
    engine::Ref<engine::Image> playerNameUI, playerCashUI, playerImage, playerLevelImage;
    float textIncrementSpeed = 0.5f;

    // ---- run time ------------------------------------------------------------------------------
    engine::Color originalPlayerLevelImageColor, originalPlayerLevelTextColor, originalPlayerNameUIColor;
    engine::Vector3 playerCashUIStartPos;
    int currentCash = 0;

    void Awake() override;
    void UpdateStats(const std::string& name, int level, int winCount, int loseCount,
                     const std::optional<std::string>& sprite);
    void InitializeState(bool isPlayer1, int initialCash);
    void ShowPlayerImage();
    void ShowPlayerCash(SlideDirection direction, float duration);
    void DecrementCash();

private:
    void WriteCash(int value);
};
