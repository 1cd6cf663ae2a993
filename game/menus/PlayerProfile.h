// The player profile screen: name, experience bar, rank and the career counts. A full experience
// bar becomes one rank when the profile first shows (at most one per menu visit; experience beyond
// the target is dropped).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class PlayerProfile : public engine::Behaviour {
public:
    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::Text> nameField;  // the text the player typed
    engine::Ref<engine::Text> playerName_txt, playerNameHed_txt;
    int playerLevel = 0;  // the rank shown
    engine::Ref<engine::Text> playerLevel_txt, playerLevelHead_txt;
    engine::Ref<engine::Slider> xpSlider;
    int targetXP = 1000;  // experience for one rank
    engine::Ref<engine::Text> targetXP_text;
    int currentXP = 0;
    engine::Ref<engine::Text> currentXP_text;
    engine::Ref<engine::Text> carerLevels_text, gold_text, cash_text, unlockedCars_text, drivingTime_text,
        claimedBonus_text;

    PlayerProfile();

    // Saves and shows the typed name.
    void CreateName();
    void GetStats();
    void CheckForXP();
    void CheckForRank();

    void Start() override;
};
