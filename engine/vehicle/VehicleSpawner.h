// Spawning cars and the registry of the player vehicle.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Prefab;
class VehicleController;

class VehicleSpawner {
public:
    // Builds the car prefab at the pose (its callbacks run inside), then registers it as the player
    // vehicle when asked and sets its control and engine state. Null, with an error line, for a
    // missing prefab or one without a VehicleController (the object is then destroyed).
    static VehicleController* Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                    bool registerAsPlayerVehicle, bool isControllable, bool isEngineRunning);
    static VehicleController* Spawn(const Prefab* prefab, Vector3 position, Quaternion rotation,
                                    bool registerAsPlayerVehicle, bool isControllable, bool isEngineRunning);

    // Makes the car the player vehicle (again); registering a car that is already registered moves
    // it to the top.
    static void RegisterPlayerVehicle(VehicleController* vehicle);
    static void RegisterPlayerVehicle(VehicleController* vehicle, bool isControllable, bool isEngineRunning);
    // Takes the current player vehicle off the registry.
    static void DeRegisterPlayerVehicle();
    // The most recently registered player vehicle that still exists, or null.
    static VehicleController* ActivePlayerVehicle();

    static void SetControl(VehicleController* vehicle, bool isControllable);
    static void SetEngine(VehicleController* vehicle, bool isEngineRunning);
};

}  // namespace engine
