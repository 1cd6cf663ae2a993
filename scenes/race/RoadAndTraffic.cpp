#include "scenes/race/RoadAndTraffic.h"

#include "engine/core/Core.h"
#include "game/race/KX_FixFloatingOrigin.h"
#include "game/race/KX_RoadPooling.h"
#include "game/race/KX_TrafficPooling.h"
#include "game/race/TheLevel.h"
#include "scenes/race/CheckPointCourse.h"
#include "scenes/race/RoadPrefabs.h"
#include "scenes/race/TrafficPrefabs.h"

using namespace engine;

namespace {

// The road starts this far behind the start line, so the car and the chase camera begin on it.
constexpr float kRoadStartZ = -120;

}  // namespace

void RegisterRoadAndTraffic() {
    scenes::SetUpRaceLayers();
    scenes::RegisterRoadPrefabs();
    scenes::RegisterTrafficPrefabs();
    scenes::RegisterCheckPointPrefabs();
}

void BuildRoadAndTraffic(Scene& /*scene*/, const TheLevel* level) {
    RegisterRoadAndTraffic();

    // Road piece templates stand in the scene; the pool clones them into the chain and hides them.
    GameObject* roadRoot = GameObject::Create("Road");
    GameObject* templates = GameObject::Create("Road Templates", roadRoot->transform());
    auto* roads = roadRoot->AddComponent<KX_RoadPooling>();
    roads->asphaltLayer = LayerMask(1 << scenes::kRoadLayer);
    roads->roadAmountInPool = 5;
    for (const char* name : {scenes::kRoadPlainPrefab, scenes::kRoadLampsPrefab}) {
        if (const Prefab* p = Prefabs::Find(name))
            roads->roadObjects.push_back(
                {Instantiate(*p, {0, 0, kRoadStartZ}, Quaternion::identity(), templates->transform())});
    }

    GameObject* lanes = GameObject::Create("Lane Markers");
    GameObject* trafficRoot = GameObject::Create("Traffic");
    auto* traffic = trafficRoot->AddComponent<KX_TrafficPooling>();
    for (int i = 0; i < 4; ++i) {
        GameObject* marker = GameObject::Create("Lane " + std::to_string(i), lanes->transform());
        marker->transform()->SetPosition({scenes::kLaneX[i], 0, 0});
        traffic->lines.emplace_back(marker->transform());
    }
    for (const scenes::TrafficKind& kind : scenes::TrafficPoolLayout())
        traffic->trafficCars.push_back({Prefabs::Find(kind.prefab), kind.copies});

    GameObject::Create("Floating Origin")->AddComponent<KX_FixFloatingOrigin>();

    // The builder lays out this race's level: its checkpoint list is scene data like its objectives.
    if (level) scenes::BuildCourse(*const_cast<TheLevel*>(level));
}
