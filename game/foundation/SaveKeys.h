// Every key the game saves in the preference store. The strings are saved data: changing one loses
// what players have saved under it, so only add keys here, never rename them. Code names a key
// through these constants, so that a mistyped name does not compile.
//
// To add a key: give it a constant in the group it belongs to (or a new group), with a line on what
// it holds and who writes it.
#pragma once

#include <array>
#include <string>

namespace SaveKeys {

// ---- wallet and ownership ---------------------------------------------------------------------------
inline constexpr const char* kCurrency = "Currency";  // cash balance
inline constexpr const char* kGold = "Gold";          // gold balance
// A car is owned when the key <car template name> + kOwnedSuffix exists.
inline constexpr const char* kOwnedSuffix = "Owned";

// ---- progress -----------------------------------------------------------------------------------------
inline constexpr const char* kComplete = "Complete";          // count of career levels cleared
inline constexpr const char* kSelectedLevel = "SelectedLVL";  // career level index of the next race
inline constexpr const char* kGameType = "gametype";          // 0 or below: career; above: free play
inline constexpr const char* kSelectedModeIndex = "SelectedModeIndex";  // free-play race mode 0..3
inline constexpr const char* kExperience = "currentXP";
inline constexpr const char* kTotalDrive = "totaldrive";    // seconds driven over all races
inline constexpr const char* kBonus = "bonus";              // count of races with a bonus reward
inline constexpr const char* kCurrentCash = "currentcash";  // cash of the last race (doubled by an ad)
inline constexpr const char* kTutorialComplete = "TUTORIAL_COMPLETE_INDEX";
inline constexpr const char* kPlayerName = "player_name";     // the name on the player profile
inline constexpr const char* kRank = "rank";                  // ranks gained from full experience bars
inline constexpr const char* kUnlockedCars = "unlockedcars";  // count of cars bought
inline constexpr const char* kWinCount = "WIN_COUNT";
inline constexpr const char* kLoseCount = "LOSE_COUNT";
// A career level's bonus gold is paid once: the level's name is the key (1 once it is paid).

// ---- last score of each race mode, in race-mode order (one-way, two-way, time attack, bomb) ---------
inline constexpr std::array<const char*, 4> kBestScore = {"bestScoreOneWay", "bestScoreTwoWay",
                                                          "bestScoreTimeAttack", "bestScoreBomb"};

// ---- cars -----------------------------------------------------------------------------------------
inline constexpr const char* kSelectedCar = "PLAYER_SELECTED_CAR_INDEX";  // the car to race
inline constexpr const char* kGarageCar = "GARAGE_SELECTED_CAR_INDEX";    // the car last picked in the garage
// Upgrade levels 0..5, per car: the spawned car's object name (<template name>(Clone)) + the suffix.
inline constexpr const char* kEngineLevelSuffix = "EngineLevel";
inline constexpr const char* kBrakeLevelSuffix = "BrakeLevel";
inline constexpr const char* kHandlingLevelSuffix = "HandlingLevel";
inline constexpr const char* kSpeedLevelSuffix = "SpeedLevel";
inline constexpr const char* kNitroLevelSuffix = "NitroLevel";

// ---- menu -----------------------------------------------------------------------------------------
inline constexpr const char* kCurrentFuel = "currentFuel";        // fuel units in stock, 0..10
inline constexpr const char* kLastRefillTime = "lastRefillTime";  // UTC time of the last fuel save (text)
inline constexpr const char* kCashGiven = "CashGiven";            // 1 once the one-time cash gift was paid
// Gold unlocks of free play, 1 once bought (never cleared); each also opens with career progress.
inline constexpr const char* kUnlockFreeRoam = "type";      // free races
inline constexpr const char* kUnlockTwoWay = "mode01";      // race mode two-way
inline constexpr const char* kUnlockTimeAttack = "mode02";  // race mode time attack
inline constexpr const char* kUnlockBomb = "mode03";        // race mode bomb
inline constexpr const char* kUnlockNight = "scene01";      // the night race scene
inline constexpr const char* kUnlockRain = "scene02";       // the rain race scene
// ---- customisation (per car: the car root's object name + the key; decals and wheels: all cars) ------
inline constexpr const char* kBodyColor = "BodyColor";  // paint (base64 colour); + colour text: 1 when bought
inline constexpr const char* kSelectedNeon = "SelectedNeon";        // neon set shown, -1 none
inline constexpr const char* kSelectedSiren = "SelectedSiren";      // siren shown, -1 none
inline constexpr const char* kSelectedSpoiler = "SelectedSpoiler";  // spoiler shown, -1 none
inline constexpr const char* kSelectedWheel =
    "SelectedWheel";                                      // wheel model fitted; -1 or absent: the template's
inline constexpr const char* kOwnedSiren = "OwnedSiren";  // + index: 1 when that siren was bought
inline constexpr const char* kOwnedSpoiler = "OwnedSpoiler";  // + index: 1 when that spoiler was bought
// Neon colour keys by set index (0 red, 1 green, 2 blue, 3 yellow, 4 orange, 5 white): 1 when bought.
inline constexpr std::array<const char*, 6> kNeonColors = {"Neon_Red",    "Neon_Green",  "Neon_Blue",
                                                           "Neon_Yellow", "Neon_Orange", "Neon_White"};
// Per car + the decal slot's object name: the decal material on that slot, -1 cleared.
inline constexpr const char* kDecalOwned = "Decal_";      // + index, all cars: 1 when that decal was bought
inline constexpr const char* kOwnedWheel = "OwnedWheel";  // + index, all cars: 1 when that wheel was bought

// ---- settings -------------------------------------------------------------------------------------
inline constexpr const char* kSoundVolume = "SOUND_VOLUME_KEY";  // effect volume 0..1
inline constexpr const char* kMusicVolume = "MUSIC_VOLUME_KEY";  // menu music volume 0..1
inline constexpr const char* kRaceMusicVolume = "MusicVolume";   // race soundtrack volume
inline constexpr const char* kMasterVolume = "MasterVolume";     // what the race fades the listener up to

inline constexpr const char* kControllerType = "ControllerType";  // 0 touch, 1 tilt, 2 wheel, 3 joystick
inline constexpr const char* kDrawDistance = "DrawDistance";      // world units, default 300
inline constexpr const char* kQualityLevel = "QualityLevel";      // 0 low, 1 medium, 2 high
// The graphics switches, int 1 on, 0 off.
inline constexpr const char* kLensFlare = "LensFlare";
inline constexpr const char* kBloom = "Bloom";
inline constexpr const char* kMotionBlur = "MotionBlur";
inline constexpr const char* kAO = "AO";
inline constexpr const char* kAntiAliasing = "AntiAliasing";  // default on
inline constexpr const char* kShadows = "Shadows";            // default off
inline constexpr const char* kRTReflections = "RTReflections";
inline constexpr const char* kSSR = "SSR";

}  // namespace SaveKeys
