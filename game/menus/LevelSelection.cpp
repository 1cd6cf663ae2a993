/*
 * Reacts to the selection of a level button: stores the index for later use, fills the panel from
 * that level's record and rates the level against the car's top speed. The rating goes out through
 * OnDifficultyCheck, and the background button is passed on as a static event too. Recommended
 * speeds are worked out once from the number of records, so the list must be filled before the
 * first selection or Start.
 */
#include "game/menus/LevelSelection.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SaveKeys.h"
#include "game/menus/LevelSingleButtonUI.h"
#include "game/menus/MainMenuFacade.h"

LevelSelection* LevelSelection::Instance() {
    if (!instance_) instance_ = engine::Ref<LevelSelection>(engine::FindObjectOfType<LevelSelection>());
    return instance_.get();
}

void LevelSelection::Awake() {
    selected_ = LevelSingleButtonUI::OnLevelButtonSelected.Add(
        this, [this](LevelSingleButtonUI* b) { OnLevelButtonSelected(b); });
    if (bgButton) bgButton->onClick.AddListener(this, [] { OnBgButtonClicked.Invoke(); });
    if (garageButton)
        garageButton->onClick.AddListener(this, [] {
            if (MainMenuFacade* root = MainMenuFacade::Instance()) root->GoToGarage();
        });
}

void LevelSelection::OnDestroy() {
    LevelSingleButtonUI::OnLevelButtonSelected.Remove(selected_);
}

void LevelSelection::Start() {
    BasePanel::Start();
    AssignRecommendedSpeeds();
    if (!active && canvasGroup) canvasGroup->alpha = 0;
    completedLevels = engine::Prefs::GetInt(SaveKeys::kComplete, 0);
}

void LevelSelection::AssignRecommendedSpeeds() {
    if (speedsSet_) return;
    speedsSet_ = true;
    const int n = static_cast<int>(levels.size());
    // Whole-number division, with fewer than two levels handled apart to avoid dividing by zero.
    // Ten levels step by 30 and end at exactly 400; twenty step by 14 (270 / 19) and end at 396.
    const int step = n >= 2 ? (kLastSpeed - kFirstSpeed) / (n - 1) : 0;
    for (int i = 0; i < n; ++i) {
        levels[i].recomanedSpeed = kFirstSpeed + i * step;
        engine::Log::Info("Level {0}: {1} km/h", i + 1, levels[i].recomanedSpeed);
    }
}

void LevelSelection::OnLevelButtonSelected(LevelSingleButtonUI* b) {
    if (!b) return;
    selectedLevel = b->GetIndex();
    engine::Prefs::SetInt(SaveKeys::kSelectedLevel, selectedLevel);
    engine::Prefs::Save();
    UpdateLevelStats();
    CheckDifficulty();
}

void LevelSelection::UpdateLevelStats() {
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(levels.size())) {
        engine::Log::Error("Level {0} has no level record (the map has {1}); its texts stay as they are",
                           selectedLevel, levels.size());
        return;
    }
    const LevelRes& r = levels[selectedLevel];
    if (levelTxt) levelTxt->text = r.levelNo;
    if (objectiveStatement) objectiveStatement->text = r.missionStatement;
    GameData::SetObjectiveText(r.missionStatement);
    if (cashTxt) cashTxt->text = std::to_string(r.cash);
    if (bonusStatement) bonusStatement->text = r.bonusStatement;
    // Any stored value above 0 means the bonus was already paid, so the text replaces the gold
    // amount.
    levelBonus_Stat = r.bonusKey.empty() ? 0 : engine::Prefs::GetInt(r.bonusKey, 0);
    if (goldTxt) goldTxt->text = levelBonus_Stat > 0 ? kBonusTaken : std::to_string(r.gold);
}

// The installed callback wins over the car list. NAN stands for an unknown speed, which Rate
// reports as unrated.
float LevelSelection::CarSpeedToRate() {
    if (carMaxSpeed) return carMaxSpeed();
    auto cars = KX_PlayerCars::Instance();
    if (!cars) return NAN;
    const KX_PlayerCars::Cars* car = cars->GetCar(GameData::SelectedPlayerCarIndex(), "level map");
    return car ? car->maxSpeed : NAN;
}

// Within 5 km/h either way is Medium, limits included: for 130, speeds from 125 to 135 are Medium,
// 136 is Easy and 124 is Hard. NAN fails all three comparisons and leaves rated false.
Difficulty LevelSelection::Rate(float s, int r, bool& rated) {
    rated = true;
    if (s > r + 5.0f) return Difficulty::Easy;
    if (s >= r - 5.0f && s <= r + 5.0f) return Difficulty::Medium;
    if (s < r - 5.0f) return Difficulty::Hard;
    rated = false;  // not a number
    return Difficulty::Easy;
}

void LevelSelection::CheckDifficulty() {
    // A selection can arrive before Start, since Awake already subscribes; without this call the
    // level would be rated against a speed not yet set.
    AssignRecommendedSpeeds();
    currentSpeed = CarSpeedToRate();
    engine::Log::Info("Current Speed {0}", currentSpeed);
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(levels.size())) return;
    bool rated = false;
    Difficulty d = Rate(currentSpeed, levels[selectedLevel].recomanedSpeed, rated);
    if (rated) OnDifficultyCheck.Invoke(d);
}
