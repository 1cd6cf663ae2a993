#include "game/foundation/KX_PlayerCars.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "game/foundation/AssetJson.h"
#include "game/foundation/EngineScoped.h"

namespace {

struct Cache {
    std::shared_ptr<const KX_PlayerCars> list;
};

bool ReadEntry(const nlohmann::json& j, KX_PlayerCars::Cars& car, std::string& error) {
    using namespace asset_json;
    if (!j.is_object()) return Fail(error, "not an object");
    KX_PlayerCars::Cars c;
    if (!ReadString(j, "playerCar", c.playerCar.name, error)) return false;
    if (c.playerCar.name.empty()) return Fail(error, "\"playerCar\" is empty");
    if (j.contains("vehicleName") && !ReadString(j, "vehicleName", c.vehicleName, error)) return false;
    if (j.contains("maxSpeed") && !ReadFloat(j, "maxSpeed", c.maxSpeed, error)) return false;
    if (j.contains("maxHandling") && !ReadFloat(j, "maxHandling", c.maxHandling, error)) return false;
    if (j.contains("maxBraking") && !ReadFloat(j, "maxBraking", c.maxBraking, error)) return false;
    if (j.contains("unlocked") && !ReadBool(j, "unlocked", c.unlocked, error)) return false;
    if (j.contains("price") && !ReadInt(j, "price", c.price, error)) return false;
    if (c.price < 0) return Fail(error, "\"price\" is negative");
    car = std::move(c);
    return true;
}

void ReportTemplates(const KX_PlayerCars& list) {
    std::set<std::string> seen;
    for (int i = 0; i < list.count(); ++i) {
        const auto& name = list.cars[i].playerCar.name;
        if (name.empty()) continue;
        if (!list.cars[i].playerCar.resolvable())
            engine::Log::Warning("Car list entry {0} names the car \"{1}\", which is not a registered prefab",
                                 i, name);
        if (!seen.insert(name).second)
            engine::Log::Warning(
                "Car list entry {0} uses the car \"{1}\" of an earlier entry; they share ownership", i, name);
    }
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
    if (it == j.end() || !it->is_array()) {
        error = "\"cars\" is missing or not a list";
        return std::nullopt;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        Cars car;
        std::string entryError;
        if (!ReadEntry((*it)[i], car, entryError)) {
            engine::Log::Error("Car list entry {0} is malformed ({1}); it stays in the list without a car", i,
                               entryError);
            car = Cars{};
        }
        list.cars.push_back(std::move(car));
    }
    return list;
}

const KX_PlayerCars::Cars* KX_PlayerCars::GetCar(int index, std::string_view user) const {
    if (IsValidIndex(index)) return &cars[static_cast<size_t>(index)];
    engine::Log::Error("{0}: car index {1} is outside the car list ({2} cars)", user, index, count());
    return nullptr;
}

int KX_PlayerCars::CheckedIndex(int index, std::string_view user) const {
    if (IsValidIndex(index)) return index;
    engine::Log::Error("{0}: car index {1} is outside the car list ({2} cars); using car 0", user, index,
                       count());
    return 0;
}
