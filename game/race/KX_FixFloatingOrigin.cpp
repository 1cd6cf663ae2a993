#include "game/race/KX_FixFloatingOrigin.h"

#include <typeinfo>
#include <unordered_map>
#include <utility>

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
    // beyond zLimit could never be reached. The duel: the opponent, its finish line (with the start
    // and finish points of the progress bars and the opponent's target under it) and the pick-ups
    // dropped on the road. One walk over the scene finds them all, each kind in hierarchy order;
    // the opponent and the pick-ups only when active and enabled.
    //
    // Which of those kinds a component is depends on its class only: found once per class, since
    // five casts for each of the scene's thousands of components cost more than the walk itself.
    enum : uint8_t { kCheckPoint = 1, kFinishLine = 2, kOpponent = 4, kDuelLine = 8, kPickUp = 16 };
    static std::unordered_map<const std::type_info*, uint8_t> kindsOfClass;
    auto kindsOf = [](Component* c) {
        auto [it, added] = kindsOfClass.try_emplace(&typeid(*c), 0);
        if (added)
            it->second = (dynamic_cast<CheckPoint*>(c) ? kCheckPoint : 0) |
                         (dynamic_cast<FinishLine*>(c) ? kFinishLine : 0) |
                         (dynamic_cast<AICar*>(c) ? kOpponent : 0) |
                         (dynamic_cast<PVPFinishLine*>(c) ? kDuelLine : 0) |
                         (dynamic_cast<Collectable*>(c) ? kPickUp : 0);
        return it->second;
    };
    std::vector<GameObject*> checkpoints, finishLines, opponents, duelLines, pickUps;
    Engine::Current().VisitInHierarchyOrder(true, [&](GameObject& go) {
        if (go.destroying()) return;
        for (auto& owned : go.components()) {
            Component* c = owned.get();
            const uint8_t kinds = c ? kindsOf(c) : 0;
            if (kinds == 0) continue;
            if (kinds & kCheckPoint) checkpoints.push_back(&go);
            if (kinds & kFinishLine) finishLines.push_back(&go);
            if (auto* ai = kinds & kOpponent ? dynamic_cast<AICar*>(c) : nullptr;
                ai && ai->enabled() && go.activeInHierarchy())
                opponents.push_back(&go);
            if (kinds & kDuelLine) duelLines.push_back(&go);
            if (auto* pick = kinds & kPickUp ? dynamic_cast<Collectable*>(c) : nullptr;
                pick && pick->enabled() && go.activeInHierarchy())
                pickUps.push_back(&go);
        }
    });
    for (auto* list : {&checkpoints, &finishLines, &opponents, &duelLines, &pickUps})
        for (GameObject* go : *list)
            add(go);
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
