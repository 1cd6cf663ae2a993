// The upgrade hub on a player car: reads the car's own values when the car is created, applies the
// saved levels whenever the car is enabled (in the garage and in the race alike) and raises a
// level, saving it at once when it is bought.
#pragma once

#include "engine/core/Component.h"
#include "game/menus/CarUpgrades.h"

class KX_PlayerHandler;

class KX_VehicleUpgrade_UpgradeManager : public engine::Behaviour {
public:
    // Installs the race logic's hook that hands each new car's caps to its hub (adding a hub to a
    // car without one). Called once when the car templates are registered.
    static void InstallHook();

    CarUpgrades::Values base;  // the car's own values, read on creation
    CarUpgrades::Values caps;  // the values at level 5
    CarUpgrades::Levels levels{};

    int level(UpgradeKind kind) const { return levels[static_cast<int>(kind)]; }
    // Sets the caps from the race logic's maxima and applies the levels again.
    void SetCaps(const KX_PlayerHandler& logic);
    // Reads the saved levels of this car and gives the controller the values they make.
    void ApplySaved();
    // Level + 1 when below the top: saved and applied. False (nothing changes) at the top.
    bool Raise(UpgradeKind kind);

    void Awake() override;
    void OnEnable() override;

private:
    void ApplyLevels();
    bool haveBase_ = false;
};
