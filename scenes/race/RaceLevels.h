// The career levels and the trial-drive level of the race scene, read from assets/levels.json.
//
//   {"trialDrive": {...}, "levels": [{"name": "CareerLevel_01", "isTwoWay": false, "levelTime": 90,
//                                     "distanceToCover": 1.0, "bonusGold": 5, "bonusTime": 10}, ...]}
//
// An objective is on when its target is given: "totalnearMisses", "distanceToCover" (km) or
// "neededCombo". Level names key the bonus records, so they must be unique.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class TheLevel;

struct LevelRecord {
    // The largest values a level may ask for; larger ones are held to them, with an error line.
    static constexpr float kMaxLevelTime = 3600;  // seconds (also the largest bonus time)
    static constexpr float kMaxDistance = 100;    // km
    static constexpr int kMaxCount = 10000;       // near misses, combo, bonus gold, checkpoints

    std::string name;
    bool isTwoWay = false;
    float levelTime = 60;
    std::optional<int> totalnearMisses;
    std::optional<float> distanceToCover;
    std::optional<int> neededCombo;
    int bonusGold = 0;
    int bonusTime = 0;
    bool countCheckpointDistance = false;
    int levelCheckpoints = 0;
};

struct LevelSet {
    LevelRecord trialDrive;
    std::vector<LevelRecord> levels;  // in level-index order

    static constexpr const char* kResourceName = "levels";
    // Reads the level data. A file without a level list fails. A bad entry is logged and kept with
    // the values it could read, so that the indices of the levels after it stay; a missing or
    // repeated name is replaced by "CareerLevel_NN" of its index.
    static std::optional<LevelSet> FromJson(const nlohmann::json& j, std::string& error);
};

// The packed level data, or none (logged) when it is missing or malformed.
std::optional<LevelSet> LoadLevelSet();

// The objective in words for the objective banner, e.g. "MAKE 6 NEAR MISSES IN 90 SECONDS"; empty
// for a level without an objective.
std::string ObjectiveTextOf(const LevelRecord& record);

// The objective of the career level saved as selected ("SelectedLVL"), or empty.
std::string SelectedLevelObjectiveText();

// The number of career levels in the level data (0, logged, when it is missing or malformed).
int CareerLevelCount();

// Copies a record into a level component (scene data).
void ApplyLevelRecord(const LevelRecord& record, TheLevel& level);
