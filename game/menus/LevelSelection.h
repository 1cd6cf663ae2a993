// The career level map panel: shows the selected level's number, objective, cash and bonus, saves
// the selection for the race, and rates the level for the car that will race it against a
// recommended speed that grows with the level.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/BasePanel.h"
#include "game/menus/Difficulty.h"
#include "game/menus/LevelRes.h"

class LevelSingleButtonUI;

class LevelSelection : public BasePanel {
public:
    static constexpr int kFirstSpeed = 130;  // km/h of the first level
    static constexpr int kLastSpeed = 400;   // km/h the last level approaches
    static constexpr const char* kBonusTaken = "Aquired";

    static inline engine::Event<> OnBgButtonClicked;
    static inline engine::Event<Difficulty> OnDifficultyCheck;
    // Top speed (km/h) of the car that will race. The showroom fills it in; unset, the selected car
    // of the car list is read.
    static inline std::function<float()> carMaxSpeed;

    engine::Ref<engine::Button> bgButton, garageButton;
    int selectedLevel = 0;
    int completedLevels = 0;
    engine::Ref<engine::Text> levelTxt, objectiveStatement, cashTxt, bonusStatement, goldTxt;
    std::vector<LevelRes> levels;
    int levelBonus_Stat = 0;
    float currentSpeed = 0;

    // The panel of the scene (cached).
    static LevelSelection* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckDifficulty();
    void UpdateLevelStats();
    // Sets every record's recommended speed from its index (done once, at the latest on first use).
    void AssignRecommendedSpeeds();
    static Difficulty Rate(float carSpeed, int recommendedSpeed, bool& rated);

private:
    void OnLevelButtonSelected(LevelSingleButtonUI* b);
    static float CarSpeedToRate();
    bool speedsSet_ = false;
    engine::EventToken selected_ = 0;
    static inline engine::Ref<LevelSelection> instance_;
};
