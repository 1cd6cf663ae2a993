#include "game/menus/PlayerProfile.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/SaveKeys.h"

namespace {
// Characters of a name when the scene gives no field to take the limit from.
constexpr int kNameLimit = 16;

void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// A name is the player's text, shown as it stands (no markup).
void WriteName(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (!t) return;
    t->richText = false;
    t->text = s;
}
}  // namespace

PlayerProfile::PlayerProfile() {
    RegisterMethod("CreateName", [this] { CreateName(); });
    RegisterMethod("GetStats", [this] { GetStats(); });
    RegisterMethod("CheckForXP", [this] { CheckForXP(); });
    RegisterMethod("CheckForRank", [this] { CheckForRank(); });
}

void PlayerProfile::Start() {
    // The rank on show is the one earned, once there is one (not the scene's starting figure).
    if (engine::Prefs::HasKey(SaveKeys::kRank)) playerLevel = engine::Prefs::GetInt(SaveKeys::kRank, 0);
    CheckForXP();
    // The saved name is outside input too (an edited store): shown as the field would take it.
    const std::string name = engine::InputField::Sanitize(engine::Prefs::GetString(SaveKeys::kPlayerName, ""),
                                                          nameField ? nameField->characterLimit : kNameLimit);
    if (nameField) nameField->SetTextWithoutNotify(name);
    WriteName(playerName_txt, name);
    WriteName(playerNameHed_txt, name);
    GetStats();
}

void PlayerProfile::CheckForXP() {
    Write(targetXP_text, std::to_string(targetXP));
    if (xpSlider) xpSlider->SetMaxValue(static_cast<float>(targetXP));
    currentXP = engine::Prefs::GetInt(SaveKeys::kExperience, 0);
    Write(currentXP_text, std::to_string(currentXP));
    if (xpSlider) xpSlider->SetValueWithoutNotify(static_cast<float>(currentXP));
    if (targetXP <= 0) {
        // Every visit would be a free rank.
        engine::Log::Error("PlayerProfile: the experience for a rank is {0}; no rank is given", targetXP);
        return;
    }
    if (currentXP < targetXP) return;
    // The text and the bar keep the full value just read.
    currentXP = 0;
    engine::Prefs::SetInt(SaveKeys::kExperience, 0);
    CheckForRank();
}

void PlayerProfile::CheckForRank() {
    const int rank = engine::Prefs::GetInt(SaveKeys::kRank, 0) + 1;
    engine::Prefs::SetInt(SaveKeys::kRank, rank);
    playerLevel = rank;
    Write(playerLevel_txt, std::to_string(rank));
    Write(playerLevelHead_txt, std::to_string(rank));
}

void PlayerProfile::GetStats() {
    Write(carerLevels_text, std::to_string(engine::Prefs::GetInt(SaveKeys::kComplete, 0)));
    Write(gold_text, std::to_string(KX_API::GetGold()));
    Write(cash_text, std::to_string(KX_API::GetCurrency()));
    Write(unlockedCars_text, std::to_string(engine::Prefs::GetInt(SaveKeys::kUnlockedCars, 0)));
    char drive[32];
    std::snprintf(drive, sizeof drive, "%.2f", engine::Prefs::GetFloat(SaveKeys::kTotalDrive, 0));
    Write(drivingTime_text, drive);
    Write(claimedBonus_text, std::to_string(engine::Prefs::GetInt(SaveKeys::kBonus, 0)));
    Write(playerLevel_txt, std::to_string(playerLevel));
    Write(playerLevelHead_txt, std::to_string(playerLevel));
}

void PlayerProfile::CreateName() {
    if (!nameField) {
        engine::Log::Error("PlayerProfile: no name field; the name is not saved");
        return;
    }
    // The field keeps to printable characters and its length limit; saved as the plain text.
    const std::string name = nameField->text();
    WriteName(playerName_txt, name);
    WriteName(playerNameHed_txt, name);
    engine::Prefs::SetString(SaveKeys::kPlayerName, name);
    engine::Prefs::Save();
}
