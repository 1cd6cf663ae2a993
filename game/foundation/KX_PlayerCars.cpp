/*
 * Loads the car list, caches it per engine and answers index questions about it. Reading is
 * tolerant per entry: FromJson swaps a bad entry for an empty one, while a wrong overall structure
 * fails the whole list. After a load, Instance has ReportTemplates log doubtful entries without
 * changing them. Lookups then separate two conditions: a valid index lies inside the list, and a
 * usable one also names a car that resolves.
 */
#include "game/foundation/KX_PlayerCars.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "game/foundation/AssetJson.h"
#include "game/foundation/EngineScoped.h"

namespace {

// There is no failure flag: a null list makes the next Instance call load again.
struct Cache {
    std::shared_ptr<const KX_PlayerCars> list;
};

// Fills a local entry and hands it over only at the end, so car is untouched when false is
// returned.
bool ReadEntry(const nlohmann::json& j, KX_PlayerCars::Cars& car, std::string& error) {
    using namespace asset_json;
    if (!j.is_object()) return Fail(error, "not an object");
    KX_PlayerCars::Cars c;
    if (!ReadString(j, "playerCar", c.playerCar.name, error)) return false;
    if (c.playerCar.name.empty()) return Fail(error, "\"playerCar\" is empty");
    // From here on a missing field keeps its default, such as a price of 25000, but a field that
    // is present with the wrong type fails the entry.
    if (j.contains("vehicleName") && !ReadString(j, "vehicleName", c.vehicleName, error)) return false;
    if (j.contains("maxSpeed") && !ReadFloat(j, "maxSpeed", c.maxSpeed, error)) return false;
    if (j.contains("maxHandling") && !ReadFloat(j, "maxHandling", c.maxHandling, error)) return false;
    if (j.contains("maxBraking") && !ReadFloat(j, "maxBraking", c.maxBraking, error)) return false;
    if (j.contains("unlocked") && !ReadBool(j, "unlocked", c.unlocked, error)) return false;
    if (j.contains("price") && !ReadInt(j, "price", c.price, error)) return false;
    // A price of 0 passes.
    if (c.price < 0) return Fail(error, "\"price\" is negative");
    // Stats a car could not drive with (or that would break the gauges).
    auto inRange = [](float v, float lo, float hi) { return v >= lo && v <= hi; };  // false for NaN
    // Both bounds are included: 1 and 1000 pass, 1000.5 does not. A default of 200 goes through
    // the same check.
    if (!inRange(c.maxSpeed, KX_PlayerCars::kMinSpeed, KX_PlayerCars::kMaxSpeed))
        return Fail(error, engine::Format("\"maxSpeed\" {0} is outside {1} to {2}", c.maxSpeed,
                                          KX_PlayerCars::kMinSpeed, KX_PlayerCars::kMaxSpeed));
    if (!inRange(c.maxHandling, 0, KX_PlayerCars::kMaxStat))
        return Fail(error, engine::Format("\"maxHandling\" {0} is outside 0 to {1}", c.maxHandling,
                                          KX_PlayerCars::kMaxStat));
    if (!inRange(c.maxBraking, 0, KX_PlayerCars::kMaxStat))
        return Fail(error, engine::Format("\"maxBraking\" {0} is outside 0 to {1}", c.maxBraking,
                                          KX_PlayerCars::kMaxStat));
    car = std::move(c);
    return true;
}

// Per-entry lines of one kind up to a few, then one line that counts the rest: a list of a million
// broken entries must not write a million lines.
class EntryLog {
public:
    // Keeps the pointer without copying the text, so rest must outlive the log; the callers here
    // pass literals.
    explicit EntryLog(const char* rest) : rest_(rest) {}
    // The summary is written when the log goes out of scope. Eight entries give five lines and
    // then "3 more entries"; exactly five give no summary.
    ~EntryLog() {
        if (count_ > kShown) engine::Log::Warning("Car list: {0} more entries {1}", count_ - kShown, rest_);
    }
    template <class... Args>
    void Write(engine::LogLevel level, std::string_view fmt, const Args&... args) {
        // Counts every call but formats only the first five, so the rest cost no string building.
        if (++count_ <= kShown) engine::Log::Write(level, engine::Format(fmt, args...));
    }

private:
    static constexpr int kShown = 5;
    const char* rest_;
    int count_ = 0;
};

void ReportTemplates(const KX_PlayerCars& list) {
    std::set<std::string> seen;
    EntryLog unregistered("name a car that is not a registered prefab");
    EntryLog shared("use the car of an earlier entry");
    for (int i = 0; i < list.count(); ++i) {
        const auto& name = list.cars[i].playerCar.name;
        // Entries without a car have been logged by FromJson; without this skip, two of them would
        // count as sharing a car.
        if (name.empty()) continue;
        if (!list.cars[i].playerCar.resolvable())
            unregistered.Write(engine::LogLevel::Warning,
                               "Car list entry {0} names the car \"{1}\", which is not a registered prefab",
                               i, name);
        // insert reports false for a name already seen, so the first user of a car is not logged,
        // only the later ones.
        if (!seen.insert(name).second)
            shared.Write(engine::LogLevel::Warning,
                         "Car list entry {0} uses the car \"{1}\" of an earlier entry; they share ownership",
                         i, name);
    }
    // Index 8 needs nine entries, so a list of eight is logged here. The list is still used.
    if (list.count() <= KX_PlayerCars::kTutorialCarIndex)
        engine::Log::Error("The car list has {0} cars; the tutorial needs car index {1}", list.count(),
                           KX_PlayerCars::kTutorialCarIndex);
}

}  // namespace

std::shared_ptr<const KX_PlayerCars> KX_PlayerCars::Instance() {
    auto& cache = EngineScoped<Cache>();
    if (!cache.list) {
        auto loaded = engine::Resources::Load<KX_PlayerCars>(kResourceName);
        if (loaded) {
            // Must come before the move below, which leaves loaded empty.
            ReportTemplates(*loaded);
            cache.list = std::move(loaded);
        }
    }
    return cache.list;
}

std::shared_ptr<const KX_PlayerCars> KX_PlayerCars::Cached() {
    return EngineScoped<Cache>().list;
}

std::optional<KX_PlayerCars> KX_PlayerCars::FromJson(const nlohmann::json& j, std::string& error) {
    using namespace asset_json;
    if (!j.is_object()) {
        error = "the car list is not an object";
        return std::nullopt;
    }
    KX_PlayerCars list;
    if (j.contains("bombedVehicleForBombMode") &&
        !ReadString(j, "bombedVehicleForBombMode", list.bombedVehicleForBombMode.name, error))
        return std::nullopt;
    auto it = j.find("cars");
    // An empty array is accepted and gives a list with no cars.
    if (it == j.end() || !it->is_array()) {
        error = "\"cars\" is missing or not a list";
        return std::nullopt;
    }
    EntryLog malformed("are malformed and stay in the list without a car");
    list.cars.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        Cars car;
        // Kept apart from error, since a bad entry does not fail the list.
        std::string entryError;
        if (!ReadEntry((*it)[i], car, entryError)) {
            malformed.Write(engine::LogLevel::Error,
                            "Car list entry {0} is malformed ({1}); it stays in the list without a car", i,
                            entryError);
            // The empty car name is what later makes IsUsable reject this entry.
            car = Cars{};
        }
        list.cars.push_back(std::move(car));
    }
    return list;
}

// The range test comes first, so a bad index never reaches the array.
bool KX_PlayerCars::IsUsable(int index) const {
    return IsValidIndex(index) && cars[static_cast<size_t>(index)].playerCar.resolvable();
}

// The fallback search starts at 0, not near wanted: if 5 is unusable and 1 is the first usable
// entry, the result is 1. Negative values of wanted are fine.
int KX_PlayerCars::UsableIndex(int wanted) const {
    if (IsUsable(wanted)) return wanted;
    for (int i = 0; i < count(); ++i)
        if (IsUsable(i)) return i;
    return -1;
}

// Asking for index 0 falls through to a search of the whole list, so the result is negative only
// when no entry is usable.
bool KX_PlayerCars::HasUsableCar() {
    auto list = Instance();
    return list && list->UsableIndex(0) >= 0;
}

// The pointer leads into cars, so the caller must keep the list alive while using it. An entry
// without a car is returned like any other.
const KX_PlayerCars::Cars* KX_PlayerCars::GetCar(int index, std::string_view user) const {
    if (IsValidIndex(index)) return &cars[static_cast<size_t>(index)];
    engine::Log::Error("{0}: car index {1} is outside the car list ({2} cars)", user, index, count());
    return nullptr;
}

// An empty list also yields 0, which IsValidIndex rejects.
int KX_PlayerCars::CheckedIndex(int index, std::string_view user) const {
    if (IsValidIndex(index)) return index;
    engine::Log::Error("{0}: car index {1} is outside the car list ({2} cars); using car 0", user, index,
                       count());
    return 0;
}
