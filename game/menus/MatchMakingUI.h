// The matchmaking show between a paid duel entry and the duel: a fixed timeline of about 10.5 s of
// real time. The two player cards slide in, the search runs, the opponent is revealed, both stakes
// go into a pot of twice the fee, and then the duel is handed to the loading screen.
#pragma once

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameData.h"
#include "game/menus/PlayerCardUI.h"

class MatchMakingUI : public engine::Behaviour {
public:
    static constexpr const char* kVsSound = "VS SOUND-b48345f0-1c4e-46bc-ac6c-b3e87f8d1b0b";
    static constexpr const char* kSearchSound = "SEARCHING SOUND-199032ee-c24e-4d61-95ec-57ca2ee77427";
    static constexpr const char* kFoundSound = "FIND OUT SOUND-18db6557-5523-4ec3-adc4-b1d5a433f356";
    static constexpr const char* kCashSound = "CASH COLLECT SOUND-ebdf8d06-1cf5-4027-a09b-90df58710cc9";
    static constexpr const char* kPlayerName = "You";  // the player's own card
    static constexpr int kLoadingScene = 2;

    // The stake kind as the cards and the show name it.
    static std::string StakeName(GameData::PVPMode mode);

    enum class Step { Idle, Opening, Search, Found, Gather, Collect, Leave };

    // ---- scene data ----------------------------------------------------------------------------
    engine::TransitionSettings transitionSettings;
    engine::Ref<PlayerCardUI> playerCardUI1, playerCardUI2;  // the player (left), the opponent (right)
    engine::Ref<engine::GameObject> totalRewardUI;
    engine::Ref<engine::Image> vsImage;
    engine::Ref<engine::Text> pvpModeNameText;  // names the stake kind
    engine::Ref<engine::Text> searchingText, totalRewardText;
    engine::Ref<engine::GameObject> searchMark;  // stands on the opponent's card until the match is found
    float textIncrementSpeed = 0.5f;
    float finalVsScale = 0.8f;

    // ---- run time ------------------------------------------------------------------------------
    engine::Vector2 player1StartPos, player2StartPos;
    int currentCash = 0;
    engine::Color originalVsColor;
    int totalRewardAmount = 0;
    engine::SoundHandle matchMakingSFX;

    void Start() override;
    // Shows the paid stake and runs the show; it ends by leaving the menu for the duel. Only the
    // first call runs.
    void Open(int entryFee, GameData::PVPMode mode);
    void IncrementCash(int amount);
    Step step() const { return step_; }

private:
    void FirstRun();
    engine::Routine Show();

    Step step_ = Step::Idle;
    bool ranFirst_ = false;
    engine::Sequence captionLoop_;
};
