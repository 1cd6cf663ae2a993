// The upgrade levels of each car: engine, brake, handling, top speed and nitro, 0..5, saved per car,
// their prices, and what a level does to a car's controller.
//
// A level moves a value a fifth of the way from the car's own value (read when the car is created)
// towards the car's cap at level 5. Nitro raises the boost's push and its top-speed bonus.
#pragma once

#include <array>
#include <string>

namespace engine {
class VehicleController;
}

enum class UpgradeKind { Engine = 0, Brake = 1, Handling = 2, Speed = 3, Nitro = 4 };

namespace CarUpgrades {

inline constexpr int kKinds = 5;
inline constexpr int kMaxLevel = 5;
inline constexpr std::array<UpgradeKind, kKinds> kAll = {
    UpgradeKind::Engine, UpgradeKind::Brake, UpgradeKind::Handling, UpgradeKind::Speed, UpgradeKind::Nitro};

const char* Name(UpgradeKind kind);  // "ENGINE", "BRAKE", ...
const char* KeySuffix(UpgradeKind kind);

// The cash price of the level after `level` (entry i buys level i + 1); -1 when `level` is at the
// top or outside 0..4.
int Price(UpgradeKind kind, int level);

// The name the saved levels of car `carIndex` hang on (its spawned object's name), or empty
// (logged) when the index has no car.
std::string KeyRoot(int carIndex);
// The saved level under `root`; a value outside 0..5 is logged and read as the nearest bound.
int SavedLevel(const std::string& root, UpgradeKind kind);
int SavedLevel(int carIndex, UpgradeKind kind);
void SaveLevel(const std::string& root, UpgradeKind kind, int level);

// The car's own values, the caps at level 5 and the levels: what the controller is given.
struct Values {
    float engineTorque = 0, brakeTorque = 0, handling = 0, topSpeed = 0, nitroPush = 0, nitroBonus = 0;
};
using Levels = std::array<int, kKinds>;
// base + (cap - base) * level / 5 for each kind.
Values Apply(const Values& base, const Values& cap, const Levels& levels);
Values Read(const engine::VehicleController& car);
void Write(engine::VehicleController& car, const Values& v);

}  // namespace CarUpgrades
