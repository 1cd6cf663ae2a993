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

    TemplateRef bombedVehicleForBombMode;  // unused by the game
    std::vector<Cars> cars;

    // The cached list, loaded from the packed resource on first use. Null while the resource is
    // missing or malformed (logged); the next call tries again.
    static std::shared_ptr<const KX_PlayerCars> Instance();
    // The cached list without loading it (null when nothing has loaded it yet).
    static std::shared_ptr<const KX_PlayerCars> Cached();

    // Reads the asset. A file that is not a car list fails; a malformed car entry is logged and kept
    // as an entry without a car, so that the indices of the others stay.
    static std::optional<KX_PlayerCars> FromJson(const nlohmann::json& j, std::string& error);

    int count() const { return static_cast<int>(cars.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < count(); }
    // The entry at `index`, or null with an error line naming `user`.
    const Cars* GetCar(int index, std::string_view user = "car list") const;
    // `index` when it is inside the list, else an error line and 0.
    int CheckedIndex(int index, std::string_view user = "car list") const;
};
