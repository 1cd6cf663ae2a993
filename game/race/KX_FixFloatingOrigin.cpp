#include "game/race/KX_FixFloatingOrigin.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "game/race/CheckPoint.h"
#include "game/race/FinishLine.h"
#include "game/race/KX_CarCamera.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/KX_RoadPooling.h"
#include "game/race/KX_TrafficPooling.h"

using namespace engine;

void KX_FixFloatingOrigin::Update() {
    VehicleController* vehicle = VehicleSpawner::ActivePlayerVehicle();
    if (vehicle && vehicle->transform()->position().z >= zLimit) ResetBack();
}

void KX_FixFloatingOrigin::CollectTargets() {
    targets.clear();
    auto add = [this](GameObject* go) {
        if (!go || go->destroying()) return;
        for (auto& t : targets)
            if (t == go) return;
        targets.emplace_back(go);
    };
    if (KX_TrafficPooling* traffic = KX_TrafficPooling::Instance()) add(traffic->container.get());
    if (KX_RoadPooling* road = KX_RoadPooling::Instance()) add(road->allRoads.get());
    if (VehicleController* vehicle = VehicleSpawner::ActivePlayerVehicle()) add(vehicle->gameObject());
    if (KX_CarCamera* chase = KX_CarCamera::Instance()) add(chase->gameObject());
    // The camera that renders the race goes along even when no enabled chase camera is found on it
    // (the chase camera switches itself off at the race end, while the car may still roll on).
    if (Camera* main = Camera::main()) add(main->gameObject());
    // Checkpoints and finish lines lie along the road too: left where they stand, any of them
    // beyond zLimit could never be reached.
    for (CheckPoint* cp : FindObjectsOfType<CheckPoint>(true))
        add(cp->gameObject());
    for (FinishLine* fl : FindObjectsOfType<FinishLine>(true))
        add(fl->gameObject());
}

void KX_FixFloatingOrigin::ResetBack() {
    CollectTargets();
    const Vector3 shift{0, 0, -zLimit};

    // Each target goes under one temporary parent and back to where it hung before, so the move is
    // one step for all of them and the hierarchy is left as it was.
    GameObject* holder = GameObject::Create("Parent");
    std::vector<std::pair<Ref<GameObject>, Ref<Transform>>> placed;
    for (auto& ref : targets) {
        GameObject* go = ref.get();
        if (!go) continue;
        placed.emplace_back(ref, Ref<Transform>(go->transform()->parent()));
        go->transform()->SetParent(holder->transform(), true);
    }
    holder->transform()->SetPosition(holder->transform()->position() + shift);
    for (auto& [go, parent] : placed)
        if (go) go->transform()->SetParent(parent.get(), true);
    DestroyImmediate(holder);

    // What follows the moved objects from frame to frame hears of the jump, so that it is neither
    // driven distance nor a camera swing.
    if (VehicleController* vehicle = VehicleSpawner::ActivePlayerVehicle()) {
        if (auto* player = vehicle->GetComponent<KX_PlayerHandler>()) player->OnOriginShifted(shift);
        VirtualCamera::TargetObjectWarped(vehicle->transform(), shift);
    }
}
