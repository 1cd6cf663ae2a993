/*
 * Turns the level data from JSON into records, and the records into settings for a level and a
 * line of text telling its goal. Reading is forgiving: a bad field is logged and keeps its
 * default, a bad entry still yields a record, and just a missing "levels" list fails the whole
 * set. That keeps each level at its place in the file, which matters because the selected level is
 * found by index. An optional goal that is empty means that the level does not have that goal, and
 * both the objective text and ApplyLevelRecord rely on this.
 */
#include "scenes/race/RaceLevels.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/TheLevel.h"

namespace {

// Names count from 1 while the index counts from 0: index 0 gives "CareerLevel_01", index 9
// "CareerLevel_10".
std::string DefaultName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "CareerLevel_%02d", index + 1);
    return name;
}

// Reads the fields that are present; a field of the wrong type (or out of range) is reported in
// `problems` and keeps its default.
LevelRecord ReadRecord(const nlohmann::json& j, std::vector<std::string>& problems) {
    LevelRecord r;
    if (!j.is_object()) {
        problems.push_back("the entry is not an object");
        return r;
    }
    // This reader and the ones below share a rule: an absent key is passed over in silence, since
    // the default is then meant, and a present but unfit one is reported.
    auto text = [&](const char* key, std::string& out) {
        if (auto it = j.find(key); it != j.end()) {
            if (it->is_string())
                out = it->get<std::string>();
            else
                problems.push_back(std::string("\"") + key + "\" is not a text");
        }
    };
    auto flag = [&](const char* key, bool& out) {
        if (auto it = j.find(key); it != j.end()) {
            if (it->is_boolean())
                out = it->get<bool>();
            else
                problems.push_back(std::string("\"") + key + "\" is not true or false");
        }
    };
    // Below `min` (or not a number) a value is refused; above `max` it is held to `max`. Both are
    // logged: a level of a million kilometres would lay out a million checkpoints.
    // Each returns whether it set `out`.
    auto number = [&](const char* key, float& out, float min, float max) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        // The type is tested first because reading a text as a number would throw. The comparison
        // is written as "not at least" so that a NaN, which fails every comparison, is refused
        // too. A levelTime of 0.5 is refused and the default stays.
        if (!it->is_number() || !(it->get<double>() >= min)) {
            problems.push_back(std::string("\"") + key + "\" is not a number of at least " +
                               engine::Format("{0}", min));
            return false;
        }
        // Compared as a double, before narrowing, so a value too large for a float is held to
        // `max` and does not turn into infinity.
        if (it->get<double>() > max) {
            problems.push_back(engine::Format("\"{0}\" {1} is above the largest allowed; {2} is used", key,
                                              it->get<double>(), max));
            out = max;
        } else {
            out = it->get<float>();
        }
        return true;
    };
    auto count = [&](const char* key, int& out, int min, int max) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        // A number written with a decimal point, such as 5.0, does not count as whole and is
        // refused. The value is read as 64 bits so that one beyond the range of int can still be
        // compared and held to `max`.
        if (!it->is_number_integer() || it->get<int64_t>() < min) {
            problems.push_back(std::string("\"") + key + "\" is not a whole number of at least " +
                               std::to_string(min));
            return false;
        }
        if (it->get<int64_t>() > max) {
            problems.push_back(engine::Format("\"{0}\" {1} is above the largest allowed; {2} is used", key,
                                              it->get<int64_t>(), max));
            out = max;
        } else {
            out = static_cast<int>(it->get<int64_t>());
        }
        return true;
    };
    // Reads an optional goal. The value goes through a temporary and is stored when the reader
    // accepted it, so an absent or refused field does not turn into a goal of 0.
    auto target = [&](const char* key, auto& out, auto min, auto max) {
        std::decay_t<decltype(*out)> v{};
        bool set = false;
        // Chosen at compile time by the goal's type; the branch not taken would not compile, as
        // `number` needs a float to write to and `count` an int.
        if constexpr (std::is_same_v<decltype(v), float>)
            set = number(key, v, min, max);
        else
            set = count(key, v, min, max);
        if (set) out = v;
    };
    text("name", r.name);
    flag("isTwoWay", r.isTwoWay);
    number("levelTime", r.levelTime, 1.0f, LevelRecord::kMaxLevelTime);
    // Goals start at 1 (0.1 for the distance) because a goal of 0 would be met at once; the
    // bonuses below may be 0.
    target("totalnearMisses", r.totalnearMisses, 1, LevelRecord::kMaxCount);
    target("distanceToCover", r.distanceToCover, 0.1f, LevelRecord::kMaxDistance);
    target("neededCombo", r.neededCombo, 1, LevelRecord::kMaxCount);
    count("bonusGold", r.bonusGold, 0, LevelRecord::kMaxCount);
    count("bonusTime", r.bonusTime, 0, static_cast<int>(LevelRecord::kMaxLevelTime));
    flag("countCheckpointDistance", r.countCheckpointDistance);
    count("levelCheckpoints", r.levelCheckpoints, 0, LevelRecord::kMaxCount);
    return r;
}

}  // namespace

// Returns nothing, with the reason in `error`, when there is no list to read. Trouble inside an
// entry goes to the log and leaves `error` untouched.
std::optional<LevelSet> LevelSet::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
        error = "there is no \"levels\" list";
        return std::nullopt;
    }
    LevelSet set;
    std::set<std::string> names;
    const auto& list = j["levels"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::vector<std::string> problems;
        LevelRecord r = ReadRecord(list[i], problems);
        // The first holder of a name keeps it; a later one is renamed after its position, so a
        // repeat at index 2 becomes "CareerLevel_03".
        if (r.name.empty() || names.count(r.name)) {
            problems.push_back(r.name.empty() ? "it has no name" : "its name \"" + r.name + "\" is taken");
            r.name = DefaultName(static_cast<int>(i));
        }
        // The log counts from 0, so "level 2" there is the third entry of the list.
        for (const auto& p : problems)
            engine::Log::Error("Level data: level {0}: {1}", i, p);
        // Recorded after any renaming, so later entries are compared with the name actually in
        // use.
        names.insert(r.name);
        set.levels.push_back(std::move(r));
    }
    // The trial drive is optional; without an entry it keeps the defaults of a fresh record.
    if (j.contains("trialDrive")) {
        std::vector<std::string> problems;
        set.trialDrive = ReadRecord(j["trialDrive"], problems);
        for (const auto& p : problems)
            engine::Log::Error("Level data: trial drive: {0}", p);
    }
    // Runs even when there was no entry, so the trial drive ends up with a name and does not share
    // one with a career level.
    if (set.trialDrive.name.empty() || names.count(set.trialDrive.name)) set.trialDrive.name = "TryNowLevel";
    return set;
}

// Hands out a copy, so callers may change or keep it without touching the loaded resource. Empty
// when the resource cannot be loaded.
std::optional<LevelSet> LoadLevelSet() {
    auto set = engine::Resources::Load<LevelSet>(LevelSet::kResourceName);
    if (!set) return std::nullopt;
    return *set;
}

// Joins the goals in a fixed order and adds the time: 20 near misses and 1.5 km in 90 s give "MAKE
// 20 NEAR MISSES AND DRIVE 1.5 KM IN 90 SECONDS". Without a goal the text is empty, and the time
// limit alone is not mentioned.
std::string ObjectiveTextOf(const LevelRecord& r) {
    std::vector<std::string> goals;
    char buf[64];
    if (r.totalnearMisses) goals.push_back("MAKE " + std::to_string(*r.totalnearMisses) + " NEAR MISSES");
    if (r.distanceToCover) {
        std::snprintf(buf, sizeof buf, "DRIVE %.1f KM", static_cast<double>(*r.distanceToCover));
        goals.push_back(buf);
    }
    if (r.neededCombo) goals.push_back("REACH A COMBO OF " + std::to_string(*r.neededCombo));
    if (goals.empty()) return "";
    std::string text = goals[0];
    for (size_t i = 1; i < goals.size(); ++i)
        text += " AND " + goals[i];
    // The buffer can be used again because the distance text was already copied into `goals`. The
    // time is rounded to the nearest second: 89.5 reads 90.
    std::snprintf(buf, sizeof buf, " IN %d SECONDS", static_cast<int>(std::lround(r.levelTime)));
    return text + buf;
}

std::string SelectedLevelObjectiveText() {
    const std::optional<LevelSet> set = LoadLevelSet();
    const int index = KX_GamePlayHandler::SavedLevelIndex();
    // The saved index may not fit the current data, for example after levels were removed, so it
    // is checked at both ends before use.
    if (!set || index < 0 || index >= static_cast<int>(set->levels.size())) return "";
    return ObjectiveTextOf(set->levels[static_cast<size_t>(index)]);
}

// Data that cannot be loaded counts as 0 levels, the same as an empty list.
int CareerLevelCount() {
    std::optional<LevelSet> set = LoadLevelSet();
    return set ? static_cast<int>(set->levels.size()) : 0;
}

// Splits each optional goal into the switch and the number that the level keeps: a neededCombo of
// 5 sets closeCombo to true and 5, an empty one to false and 0. Both are written in either case,
// so applying a record over an earlier one leaves none of its goals behind.
void ApplyLevelRecord(const LevelRecord& r, TheLevel& level) {
    level.isTwoWay = r.isTwoWay;
    level.levelTime = r.levelTime;
    level.nearMisses = r.totalnearMisses.has_value();
    level.totalnearMisses = r.totalnearMisses.value_or(0);
    level.countDistance = r.distanceToCover.has_value();
    level.distanceToCover = r.distanceToCover.value_or(0);
    level.closeCombo = r.neededCombo.has_value();
    level.neededCombo = r.neededCombo.value_or(0);
    level.bonusGold = r.bonusGold;
    level.bonusTime = r.bonusTime;
    level.countCheckpointDistance = r.countCheckpointDistance;
    level.levelCheckpoints = r.levelCheckpoints;
    // The record has no field for this: each level set up from data runs against the clock.
    level.hasTimer = true;
}
