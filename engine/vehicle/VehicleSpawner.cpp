/*
 * Builds cars from prefabs and keeps one process-wide list of player vehicles, used as a stack
 * whose last live entry is the active car. Spawn builds the object, checks that it has a
 * controller, registers it if asked, and then sets control and engine. The list refers to cars
 * without keeping them alive, so a destroyed car leaves an empty entry that is cleared out the
 * next time the list is used.
 */
#include "engine/vehicle/VehicleSpawner.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

namespace {
std::vector<Ref<VehicleController>>& Registry() {
    static std::vector<Ref<VehicleController>> list;
    return list;
}
// Runs before the top entry is read or popped, because both look at the back of the list and must
// find a car that still exists there.
void Prune() {
    auto& list = Registry();
    std::erase_if(list, [](const Ref<VehicleController>& r) { return !r; });
}
}  // namespace

VehicleController* VehicleSpawner::Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                         bool registerAsPlayerVehicle, bool isControllable,
                                         bool isEngineRunning) {
    GameObject* go = Instantiate(prefab, position, rotation);
    if (!go) {
        Log::Error("VehicleSpawner: the car prefab \"{0}\" could not be built", prefab.name);
        return nullptr;
    }
    auto* vehicle = go->GetComponent<VehicleController>();
    if (!vehicle) {
        Log::Error("VehicleSpawner: the prefab \"{0}\" has no VehicleController", prefab.name);
        Destroy(go);
        return nullptr;
    }
    // The prefab's callbacks have already run inside Instantiate, so during them this function has
    // not yet registered the car or set its control and engine state.
    if (registerAsPlayerVehicle) RegisterPlayerVehicle(vehicle);
    SetControl(vehicle, isControllable);
    SetEngine(vehicle, isEngineRunning);
    return vehicle;
}

VehicleController* VehicleSpawner::Spawn(const Prefab* prefab, Vector3 position, Quaternion rotation,
                                         bool registerAsPlayerVehicle, bool isControllable,
                                         bool isEngineRunning) {
    if (!prefab) {
        Log::Error("VehicleSpawner: no car prefab to spawn");
        return nullptr;
    }
    return Spawn(*prefab, position, rotation, registerAsPlayerVehicle, isControllable, isEngineRunning);
}

void VehicleSpawner::RegisterPlayerVehicle(VehicleController* vehicle) {
    if (!vehicle) return;
    auto& list = Registry();
    // Erasing before appending keeps a car in the list at most once: with A, B, C registered,
    // registering A again gives B, C, A.
    std::erase_if(list, [&](const Ref<VehicleController>& r) { return !r || r.get() == vehicle; });
    list.emplace_back(vehicle);
}

void VehicleSpawner::RegisterPlayerVehicle(VehicleController* vehicle, bool isControllable,
                                           bool isEngineRunning) {
    RegisterPlayerVehicle(vehicle);
    SetControl(vehicle, isControllable);
    SetEngine(vehicle, isEngineRunning);
}

// Popping uncovers the car registered before: from B, C, A the active car becomes C. The car taken
// off is not destroyed, and its control and engine stay as they are.
void VehicleSpawner::DeRegisterPlayerVehicle() {
    Prune();
    if (!Registry().empty()) Registry().pop_back();
}

VehicleController* VehicleSpawner::ActivePlayerVehicle() {
    Prune();
    return Registry().empty() ? nullptr : Registry().back().get();
}

void VehicleSpawner::SetControl(VehicleController* vehicle, bool isControllable) {
    if (vehicle) vehicle->canControl = isControllable;
}

void VehicleSpawner::SetEngine(VehicleController* vehicle, bool isEngineRunning) {
    if (!vehicle) return;
    if (isEngineRunning)
        vehicle->StartEngine();
    else
        vehicle->KillEngine();
}

}  // namespace engine
