// The car list asset: which player cars exist, in which order, with their prices. The position in
// `cars` is the car index used everywhere (selected car, garage car, ownership, duel opponents).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/TemplateRef.h"

class KX_PlayerCars {
public:
    // One car; the initial values are those of a new entry.
    struct Cars {
        std::string vehicleName;  // display name
        TemplateRef playerCar;    // the car to spawn; its name keys ownership
        float maxSpeed = 200;
        float maxHandling = 4;
        float maxBraking = 4;
        bool unlocked = false;  // editor flag; ownership is the saved "Owned" key alone
        int price = 25000;      // purchase price in cash
    };

    static constexpr const char* kResourceName = "KX_PlayerCars";
    // The tutorial races drive this car, so the list needs at least this many entries.
    static constexpr int kTutorialCarIndex = 8;
    // The stats an entry may have (km/h; handling and braking on the garage's scale). An entry
    // outside them is malformed.
    static constexpr float kMinSpeed = 1, kMaxSpeed = 1000, kMaxStat = 100;

    TemplateRef bombedVehicleForBombMode;  // unused by the game
    std::vector<Cars> cars;

    // The cached list, loaded from the packed resource on first use. Null while the resource is
    // missing or malformed (logged); the next call tries again.
    static std::shared_ptr<const KX_PlayerCars> Instance();
    // The cached list without loading it (null when nothing has loaded it yet).
    static std::shared_ptr<const KX_PlayerCars> Cached();

    // Whether any entry of the loaded list can be raced: false when the list is missing, empty or
    // holds no entry with a registered car (the game then cannot start a race).
    static bool HasUsableCar();

    // Reads the asset. A file that is not a car list fails; a malformed car entry (a mistyped field,
    // a negative price, a stat outside the ranges above) is logged and kept as an entry without a
    // car, so that the indices of the others stay. Past a few lines of one kind, the rest is
    // summed up in one line.
    static std::optional<KX_PlayerCars> FromJson(const nlohmann::json& j, std::string& error);

    int count() const { return static_cast<int>(cars.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < count(); }
    // The entry at `index`, or null with an error line naming `user`.
    const Cars* GetCar(int index, std::string_view user = "car list") const;
    // `index` when it is inside the list, else an error line and 0.
    int CheckedIndex(int index, std::string_view user = "car list") const;
    // Whether the entry at `index` has a car that can be spawned.
    bool IsUsable(int index) const;
    // `wanted` when it is usable, else the first usable entry, else -1.
    int UsableIndex(int wanted) const;
};
