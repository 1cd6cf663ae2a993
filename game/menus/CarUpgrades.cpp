/*
 * Holds the price table and the saved levels of the five upgrades and turns levels into controller
 * values. Levels are stored under a root made from the car's spawned name plus a suffix for the
 * kind. For a car's controller, Read takes its own values, Apply blends them towards the caps and
 * Write puts the result back. The base must be read before the first Write, or the upgrades would
 * be added on top of themselves.
 */
#include "game/menus/CarUpgrades.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/vehicle/VehicleController.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/SaveKeys.h"

namespace CarUpgrades {

namespace {

// Cash prices of levels 1..5, per kind.
constexpr std::array<std::array<int, kMaxLevel>, kKinds> kCosts = {{
    {2500, 5000, 9000, 14000, 20000},  // engine
    {1500, 3000, 5500, 8500, 12000},   // brake
    {1500, 3000, 5500, 8500, 12000},   // handling
    {2500, 5000, 9000, 14000, 20000},  // top speed
    {2000, 4000, 7000, 11000, 15000},  // nitro
}};

// Linear blend from base to cap: 200 towards 300 at level 2 gives 200 + 100 * 0.4 = 240. The cast
// avoids integer division, which would give 0 below level 5, and the clamp keeps a stray level
// between base and cap.
float Step(float base, float cap, int level) {
    return base + (cap - base) * std::clamp(level / static_cast<float>(kMaxLevel), 0.0f, 1.0f);
}

}  // namespace

const char* Name(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Engine:
            return "ENGINE";
        case UpgradeKind::Brake:
            return "BRAKES";
        case UpgradeKind::Handling:
            return "HANDLING";
        case UpgradeKind::Speed:
            return "TOP SPEED";
        case UpgradeKind::Nitro:
            return "NITRO";
    }
    return "?";
}

const char* KeySuffix(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Engine:
            return SaveKeys::kEngineLevelSuffix;
        case UpgradeKind::Brake:
            return SaveKeys::kBrakeLevelSuffix;
        case UpgradeKind::Handling:
            return SaveKeys::kHandlingLevelSuffix;
        case UpgradeKind::Speed:
            return SaveKeys::kSpeedLevelSuffix;
        case UpgradeKind::Nitro:
            return SaveKeys::kNitroLevelSuffix;
    }
    return "";
}

// Level 0 reads the first entry, so the first engine upgrade costs 2500 and the step from 4 to 5
// costs 20000. The result -1 means there is nothing to sell and must not be charged as a price.
int Price(UpgradeKind kind, int level) {
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kKinds || level < 0 || level >= kMaxLevel) return -1;
    return kCosts[k][level];
}

std::string KeyRoot(int carIndex) {
    auto list = KX_PlayerCars::Instance();
    if (!list) return {};
    const auto* car = list->GetCar(carIndex, "Upgrade levels");
    if (!car || car->playerCar.empty()) return {};
    // A spawned copy carries "(Clone)" after its prefab's name; the root includes it so that keys
    // built here match those built from the spawned object.
    return car->playerCar.name + "(Clone)";
}

int SavedLevel(const std::string& root, UpgradeKind kind) {
    // Without a car there is no key to read, and the level counts as 0.
    if (root.empty()) return 0;
    const std::string key = root + KeySuffix(kind);
    const int v = engine::Prefs::GetInt(key, 0);
    if (v < 0 || v > kMaxLevel) {
        // The nearest bound is returned but not written back, so the warning comes again until a
        // level is saved.
        const int fixed = std::clamp(v, 0, kMaxLevel);
        engine::Log::Warning("Saved upgrade level {0} = {1} is outside 0..5; {2} is used", key, v, fixed);
        return fixed;
    }
    return v;
}

int SavedLevel(int carIndex, UpgradeKind kind) {
    return SavedLevel(KeyRoot(carIndex), kind);
}

// Clamps before writing, so a level saved here reads back without a warning; an empty root writes
// nothing rather than a key shared by no particular car.
void SaveLevel(const std::string& root, UpgradeKind kind, int level) {
    if (root.empty()) return;
    engine::Prefs::SetInt(root + KeySuffix(kind), std::clamp(level, 0, kMaxLevel));
}

// Levels are indexed by the numeric value of UpgradeKind, so the enum order must stay in step with
// these lines. The nitro level at index 4 drives two values.
Values Apply(const Values& base, const Values& cap, const Levels& l) {
    Values v;
    v.engineTorque = Step(base.engineTorque, cap.engineTorque, l[0]);
    v.brakeTorque = Step(base.brakeTorque, cap.brakeTorque, l[1]);
    v.handling = Step(base.handling, cap.handling, l[2]);
    v.topSpeed = Step(base.topSpeed, cap.topSpeed, l[3]);
    v.nitroPush = Step(base.nitroPush, cap.nitroPush, l[4]);
    v.nitroBonus = Step(base.nitroBonus, cap.nitroBonus, l[4]);
    return v;
}

Values Read(const engine::VehicleController& car) {
    Values v;
    v.engineTorque = car.maxEngineTorque;
    v.brakeTorque = car.brakeTorque;
    v.handling = car.steerHelperAngularVelStrength;
    v.topSpeed = car.topSpeed;
    v.nitroPush = car.nitroAcceleration;
    v.nitroBonus = car.nitroTopSpeedBonus;
    return v;
}

// One handling value sets both steering helper strengths, while Read takes it from the angular
// one.
void Write(engine::VehicleController& car, const Values& v) {
    car.maxEngineTorque = v.engineTorque;
    car.brakeTorque = v.brakeTorque;
    car.steerHelperAngularVelStrength = v.handling;
    car.steerHelperLinearVelStrength = v.handling;
    car.topSpeed = v.topSpeed;
    car.nitroAcceleration = v.nitroPush;
    car.nitroTopSpeedBonus = v.nitroBonus;
}

}  // namespace CarUpgrades
