/*
 * Keeps the menu's choices in two places: a per-engine memory record that starts from its
 * defaults, and the preference store for the car indices. Setters store what they are given
 * without checking it. Car indices are checked when read, so a bad saved value is caught at the
 * point of use.
 */
#include "game/foundation/GameData.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/EngineScoped.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SavedValueWarnings.h"

namespace {

struct Memory {
    std::string objectiveText;
    GameData::GameMode selectedGameMode = GameData::GameMode::CAREER;
    GameData::PVPMode selectedPVPMode = GameData::PVPMode::NONE;
    int entryFeeAmount = 0;
    bool bringUserToPVPMode = false;
};

Memory& memory() {
    // Looked up on each call, not held in a static reference, because the record goes away with
    // its engine.
    return EngineScoped<Memory>();
}

int ReadCarIndex(const char* key) {
    int index = engine::Prefs::GetInt(key, 0);
    auto cars = KX_PlayerCars::Instance();
    int count = cars ? static_cast<int>(cars->cars.size()) : 0;
    // Without a loaded car list only negative values can be rejected, so a too large index is
    // returned as stored. With 5 cars, 4 passes and 5 reads as 0; with an empty list every index
    // reads as 0.
    if (index < 0 || (cars && index >= count)) {
        if (FirstWarningFor(key))
            engine::Log::Error(
                "Saved car index {0} under \"{1}\" is outside the car list ({2} cars); using car 0", index,
                key, count);
        // The stored value is left untouched, so it counts again if the list later grows to
        // include it.
        return 0;
    }
    return index;
}

// Saved with everything else this frame changed, at its end.
void StoreInt(const std::string& key, int value) {
    engine::Prefs::SetInt(key, value);
}

}  // namespace

const std::string& GameData::ObjectiveText() {
    return memory().objectiveText;
}
void GameData::SetObjectiveText(std::string text) {
    memory().objectiveText = std::move(text);
}
GameData::GameMode GameData::SelectedGameMode() {
    return memory().selectedGameMode;
}
void GameData::SetSelectedGameMode(GameMode mode) {
    memory().selectedGameMode = mode;
}
void GameData::SetSelectedPVPMode(PVPMode mode) {
    memory().selectedPVPMode = mode;
}
int GameData::EntryFeeAmount() {
    return memory().entryFeeAmount;
}
void GameData::SetEntryFeeAmount(int fee) {
    memory().entryFeeAmount = fee;
}
bool GameData::BringUserToPVPMode() {
    return memory().bringUserToPVPMode;
}
void GameData::SetBringUserToPVPMode(bool value) {
    memory().bringUserToPVPMode = value;
}

int GameData::SelectedPlayerCarIndex() {
    return ReadCarIndex(kSelectedCarKey);
}
void GameData::SetSelectedPlayerCarIndex(int index) {
    StoreInt(kSelectedCarKey, index);
}
int GameData::GarageSelectedPlayerCarIndex() {
    return ReadCarIndex(kGarageCarKey);
}
void GameData::SetGarageSelectedPlayerCarIndex(int index) {
    StoreInt(kGarageCarKey, index);
}

void GameData::SaveInt(const std::string& key, int value) {
    StoreInt(key, value);
}
