#include "game/race/KX_FixFloatingOrigin.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "game/race/AICar.h"
#include "game/race/CheckPoint.h"
#include "game/race/Collectable.h"
#include "game/race/FinishLine.h"
#include "game/race/KX_CarCamera.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/KX_RoadPooling.h"
#include "game/race/KX_TrafficPooling.h"
#include "game/race/PVPFinishLine.h"

using namespace engine;

namespace {

// Where an object stands in hierarchy order, as a key that sorts like it: the loaded scene before
// the persistent one, then the object's place among the roots and each ancestor's place among its
// siblings, from the root down (a parent's key is a prefix of its children's). False for an
// object of neither scene.
bool HierarchyPath(Engine& engine, GameObject& go, std::vector<size_t>& path) {
    Scene* scene = go.scene();
    if (scene != &engine.activeScene() && scene != &engine.persistentScene()) return false;
    path.clear();
    for (Transform* t = go.transform(); t; t = t->parent())
        path.push_back(static_cast<size_t>(t->GetSiblingIndex()));
    path.push_back(scene == &engine.activeScene() ? 0 : 1);
    std::reverse(path.begin(), path.end());
    return true;
}

}  // namespace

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
    if (Camera* main = Camera::main(camera_)) add(main->gameObject());
    // Checkpoints and finish lines lie along the road too: left where they stand, any of them
    // beyond zLimit could never be reached. The duel: the opponent, its finish line (with the start
    // and finish points of the progress bars and the opponent's target under it) and the pick-ups
    // dropped on the road; the opponent and the pick-ups only when active and enabled. Each kind is
    // taken in hierarchy order, from the class's roster (a walk over the whole scene would cost more
    // than all the rest of the shift).
    Engine& engine = Engine::Current();
    auto inOrder = [&](auto members, auto&& wanted) {
        struct Placed {
            std::vector<size_t> path;
            GameObject* go;
        };
        std::vector<Placed> placed;
        for (auto* c : members) {
            GameObject* go = c ? c->gameObject() : nullptr;
            if (!go || go->destroying() || !wanted(*c)) continue;
            std::vector<size_t> path;
            if (!HierarchyPath(engine, *go, path)) continue;
            placed.push_back({std::move(path), go});
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed& a, const Placed& b) { return a.path < b.path; });
        for (const Placed& p : placed)
            add(p.go);
    };
    auto any = [](const Component&) { return true; };
    auto live = [](const Behaviour& b) { return b.enabled() && b.gameObject()->activeInHierarchy(); };
    inOrder(Roster<CheckPoint>::Members(), any);
    inOrder(Roster<FinishLine>::Members(), any);
    inOrder(Roster<AICar>::Members(), live);
    inOrder(Roster<PVPFinishLine>::Members(), any);
    inOrder(Roster<Collectable>::Members(), live);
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
