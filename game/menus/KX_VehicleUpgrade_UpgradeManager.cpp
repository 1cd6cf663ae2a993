/*
 * Turns saved upgrade levels into the values a car drives with. Awake records the car's unmodified
 * values and provisional caps, SetCaps replaces some caps with those of the race logic, and
 * ApplySaved loads the levels and writes the combined result to the controller. Nothing is written
 * until Awake has captured the base values.
 */
#include "game/menus/KX_VehicleUpgrade_UpgradeManager.h"

#include "engine/core/Core.h"
#include "engine/vehicle/VehicleController.h"
#include "game/race/KX_PlayerHandler.h"

namespace {

std::string RootName(const engine::Behaviour& b) {
    return b.transform()->root()->gameObject()->name();
}

}  // namespace

void KX_VehicleUpgrade_UpgradeManager::InstallHook() {
    KX_PlayerHandler::applyUpgradeCaps = [](KX_PlayerHandler& logic) {
        auto* hub = logic.GetComponent<KX_VehicleUpgrade_UpgradeManager>();
        if (!hub) hub = logic.gameObject()->AddComponent<KX_VehicleUpgrade_UpgradeManager>();
        hub->SetCaps(logic);
    };
}

void KX_VehicleUpgrade_UpgradeManager::Awake() {
    auto* car = GetComponent<engine::VehicleController>();
    if (!car) {
        engine::Log::Warning("Upgrade hub on \"{0}\" has no car controller; upgrades do nothing",
                             gameObject()->name());
        return;
    }
    // Must happen before the first write to the controller: each result is worked out from base,
    // so reading it later would stack upgrades on upgraded values.
    base = CarUpgrades::Read(*car);
    // Until the race logic hands over its caps, level 5 doubles the nitro and keeps the rest.
    caps = base;
    caps.nitroPush = base.nitroPush * 2;
    caps.nitroBonus = base.nitroBonus * 2;
    haveBase_ = true;
}

void KX_VehicleUpgrade_UpgradeManager::SetCaps(const KX_PlayerHandler& logic) {
    if (!haveBase_) return;
    // Only these four come from the race logic; the nitro caps stay at the doubled values set in
    // Awake.
    caps.engineTorque = logic.maxEngineTorque;
    caps.brakeTorque = logic.maxBrakeTorque;
    caps.handling = logic.maxHandlingStrength;
    caps.topSpeed = logic.maxSpeed;
    ApplySaved();
}

void KX_VehicleUpgrade_UpgradeManager::OnEnable() {
    ApplySaved();
}

void KX_VehicleUpgrade_UpgradeManager::ApplySaved() {
    const std::string root = RootName(*this);
    for (UpgradeKind k : CarUpgrades::kAll)
        levels[static_cast<int>(k)] = CarUpgrades::SavedLevel(root, k);
    ApplyLevels();
}

bool KX_VehicleUpgrade_UpgradeManager::Raise(UpgradeKind kind) {
    const int i = static_cast<int>(kind);
    if (levels[i] >= CarUpgrades::kMaxLevel) return false;
    // Saves first and then reloads, so the levels in memory and the car follow the stored record.
    CarUpgrades::SaveLevel(RootName(*this), kind, levels[i] + 1);
    ApplySaved();
    return true;
}

void KX_VehicleUpgrade_UpgradeManager::ApplyLevels() {
    if (!haveBase_) return;
    if (auto* car = GetComponent<engine::VehicleController>())
        CarUpgrades::Write(*car, CarUpgrades::Apply(base, caps, levels));
}
