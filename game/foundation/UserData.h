// The player's settings and counters (saved: every write reaches the disk at the end of the frame
// it was made in) and three one-shot flags that live in memory for the process.
#pragma once

#include <string>

#include "game/foundation/SaveKeys.h"

class UserData {
public:
    static constexpr const char* kSoundVolumeKey = SaveKeys::kSoundVolume;
    static constexpr const char* kMusicVolumeKey = SaveKeys::kMusicVolume;
    static constexpr const char* kTutorialKey = SaveKeys::kTutorialComplete;
    static constexpr const char* kWinCountKey = SaveKeys::kWinCount;
    static constexpr const char* kLoseCountKey = SaveKeys::kLoseCount;

    // ---- saved -------------------------------------------------------------------------------
    // Effect volume, 0..1 (default 1). A stored value outside 0..1 is clamped (logged once a run).
    static float SoundVolume();
    static void SetSoundVolume(float volume);
    // Menu music volume, 0..1 (default 0.1), checked like the effect volume.
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    // Tutorial progress: 0 and 1 are the tutorial races, 2 the first car purchase, 3 and up normal play.
    static int TutorialComplete();
    static void SetTutorialComplete(int index);
    static int WinCount();
    static void SetWinCount(int count);
    static int LoseCount();
    static void SetLoseCount(int count);

    // True while the tutorial index is below 3 (also for negative indices).
    static bool InTutorial();

    // ---- memory ------------------------------------------------------------------------------
    static bool GoToLevelSelection();
    static void SetGoToLevelSelection(bool value);
    static bool TryNow();
    static void SetTryNow(bool value);
    static bool LevelCompleted();
    static void SetLevelCompleted(bool value);

    // Store a value under any key, saved at the end of the frame.
    static void SaveInt(const std::string& key, int value);
    static void SaveFloat(const std::string& key, float value);
};
