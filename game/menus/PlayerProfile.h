// The player profile screen: name, experience bar, rank and the career counts. A full experience
// bar becomes one rank when the profile first shows (at most one per menu visit; experience beyond
// the target is dropped). The name is typed into `nameField`; the end of that edit calls CreateName.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class InputField;
class Slider;
class Text;
}  // namespace engine

class PlayerProfile : public engine::Behaviour {
public:
    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::InputField> nameField;  // where the player types the name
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

    // Saves the typed name at once and shows it in both name texts.
    void CreateName();
    void GetStats();
    void CheckForXP();
    void CheckForRank();

    void Start() override;
};
