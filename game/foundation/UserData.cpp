/*
 * Reads and writes the player's saved values through the preference store, and keeps three flags
 * in memory. Volumes are checked when they are read, not when they are written, so a bad value
 * already in the store is also caught. Counters and the tutorial index are returned as stored, or
 * 0 when absent.
 */
#include "game/foundation/UserData.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/EngineScoped.h"
#include "game/foundation/SavedValueWarnings.h"

namespace {

// Flags that are not written to the preference store; each starts as false.
struct Memory {
    bool goToLevelSelection = false;
    bool tryNow = false;
    bool levelCompleted = false;
};

// Getters and setters share this one record by reference, so a flag set in one place is seen by
// the others.
Memory& memory() {
    return EngineScoped<Memory>();
}

// Returns a volume within 0..1 whatever is stored, without writing the corrected value back.
float ReadVolume(const char* key, float defaultValue) {
    float v = engine::Prefs::GetFloat(key, defaultValue);
    // Must come before the range check: comparisons with NaN are false, so it would pass as a
    // valid volume.
    if (std::isnan(v)) {
        if (FirstWarningFor(key))
            engine::Log::Error("Saved volume under \"{0}\" is not a number; using {1}", key, defaultValue);
        return defaultValue;
    }
    if (v < 0.0f || v > 1.0f) {
        // The value is known to be out of range here, so one test picks the nearer end: -0.2 gives
        // 0 and 1.5 gives 1.
        float clamped = v < 0.0f ? 0.0f : 1.0f;
        // Both warnings share the key, so a volume reported as not a number is not reported again
        // as out of range in the same run.
        if (FirstWarningFor(key))
            engine::Log::Error("Saved volume {0} under \"{1}\" is outside 0..1; using {2}", v, key, clamped);
        return clamped;
    }
    return v;
}

// Saved with everything else this frame changed, at its end.
void StoreInt(const std::string& key, int value) {
    engine::Prefs::SetInt(key, value);
}

void StoreFloat(const std::string& key, float value) {
    engine::Prefs::SetFloat(key, value);
}

}  // namespace

float UserData::SoundVolume() {
    return ReadVolume(kSoundVolumeKey, 1.0f);
}
// Stores the volume as given; a value such as 1.5 stays in the store and is clamped on each read.
void UserData::SetSoundVolume(float volume) {
    StoreFloat(kSoundVolumeKey, volume);
}
float UserData::MusicVolume() {
    return ReadVolume(kMusicVolumeKey, 0.1f);
}
void UserData::SetMusicVolume(float volume) {
    StoreFloat(kMusicVolumeKey, volume);
}
int UserData::TutorialComplete() {
    return engine::Prefs::GetInt(kTutorialKey, 0);
}
void UserData::SetTutorialComplete(int index) {
    StoreInt(kTutorialKey, index);
}
int UserData::WinCount() {
    return engine::Prefs::GetInt(kWinCountKey, 0);
}
void UserData::SetWinCount(int count) {
    StoreInt(kWinCountKey, count);
}
int UserData::LoseCount() {
    return engine::Prefs::GetInt(kLoseCountKey, 0);
}
void UserData::SetLoseCount(int count) {
    StoreInt(kLoseCountKey, count);
}

bool UserData::InTutorial() {
    // An absent key reads as 0, so a new player counts as being in the tutorial.
    return TutorialComplete() < 3;
}

bool UserData::GoToLevelSelection() {
    return memory().goToLevelSelection;
}
void UserData::SetGoToLevelSelection(bool value) {
    memory().goToLevelSelection = value;
}
bool UserData::TryNow() {
    return memory().tryNow;
}
void UserData::SetTryNow(bool value) {
    memory().tryNow = value;
}
bool UserData::LevelCompleted() {
    return memory().levelCompleted;
}
void UserData::SetLevelCompleted(bool value) {
    memory().levelCompleted = value;
}

void UserData::SaveInt(const std::string& key, int value) {
    StoreInt(key, value);
}
void UserData::SaveFloat(const std::string& key, float value) {
    StoreFloat(key, value);
}
