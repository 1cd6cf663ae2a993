// The stage of the traffic, road and checkpoint tests: the race stage of RaceTestRig plus the race
// layers and templates, a main camera the tests move by hand, and builders for the traffic pool and
// the road pool made the way the race scene makes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/race/KX_RoadPooling.h"
#include "game/race/KX_TrafficCar.h"
#include "game/race/KX_TrafficPooling.h"
#include "scenes/race/RoadAndTraffic.h"
#include "scenes/race/RoadPrefabs.h"
#include "scenes/race/TrafficPrefabs.h"
#include "tests/game/race/RaceTestRig.h"

namespace traffic_test {

class TrafficTest : public race_test::RaceTest {
protected:
    void SetUp() override {
        RegisterRoadAndTraffic();
        RaceTest::SetUp();
        scenes::SetUpRaceLayers();  // another test may have reset the collision matrix
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<engine::Camera>();
    }

    // Loads a scene made by the race scene's road-and-traffic builder (plus `extra`, which runs
    // first and may return the level to lay out), then puts up a fresh main camera.
    void LoadRoadScene(std::function<const TheLevel*()> extra = {}) {
        engine::SceneManager::RegisterScene(kSceneIndex, "Road And Traffic Test",
                                            [extra](engine::Scene& scene) {
                                                const TheLevel* level = extra ? extra() : nullptr;
                                                BuildRoadAndTraffic(scene, level);
                                            });
        engine::SceneManager::LoadSceneNow(kSceneIndex);
        gph = nullptr;
        car = nullptr;
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<engine::Camera>();
        pool = KX_TrafficPooling::Instance();
        road = KX_RoadPooling::Instance();
    }

    void SetCameraZ(float z) { camera->transform()->SetPosition({0, 3, z}); }
    float cameraZ() const { return camera->transform()->position().z; }

    // A pool over the four lane markers of the race scene (or the given ones) with the given
    // templates; it builds its cars in the next frame.
    KX_TrafficPooling* MakePool(const std::vector<scenes::TrafficKind>& kinds,
                                std::vector<float> laneX = {scenes::kLaneX[0], scenes::kLaneX[1],
                                                            scenes::kLaneX[2], scenes::kLaneX[3]}) {
        engine::GameObject* go = engine::GameObject::Create("Traffic");
        pool = go->AddComponent<KX_TrafficPooling>();
        for (size_t i = 0; i < laneX.size(); ++i) {
            engine::GameObject* marker = engine::GameObject::Create("Lane " + std::to_string(i));
            marker->transform()->SetPosition({laneX[i], 0, 0});
            pool->lines.emplace_back(marker->transform());
        }
        for (const auto& kind : kinds)
            pool->trafficCars.push_back({engine::Prefabs::Find(kind.prefab), kind.copies});
        return pool;
    }

    // The road pool of the race scene, built at once from templates standing at `startZ`.
    KX_RoadPooling* MakeRoad(const std::vector<std::string>& templates, float startZ = 0, int copies = 5) {
        engine::GameObject* go = engine::GameObject::Create("Road");
        go->SetActive(false);  // the pool builds its chain when it wakes: set its fields first
        road = go->AddComponent<KX_RoadPooling>();
        road->asphaltLayer = engine::LayerMask(1 << scenes::kRoadLayer);
        road->roadAmountInPool = copies;
        for (const auto& name : templates)
            road->roadObjects.push_back({engine::Instantiate(*engine::Prefabs::Find(name), {0, 0, startZ},
                                                             engine::Quaternion::identity())});
        go->SetActive(true);
        return road;
    }

    // One traffic car outside any pool, awake, at `position` facing +z.
    KX_TrafficCar* MakeTrafficCar(const std::string& prefab, engine::Vector3 position) {
        engine::GameObject* go =
            engine::Instantiate(*engine::Prefabs::Find(prefab), position, engine::Quaternion::identity());
        return go->GetComponent<KX_TrafficCar>();
    }

    std::vector<KX_TrafficCar*> ActiveCars() const {
        std::vector<KX_TrafficCar*> out;
        for (auto& ref : pool->_trafficCars)
            if (ref && ref->gameObject()->activeInHierarchy()) out.push_back(ref.get());
        return out;
    }

    static constexpr int kSceneIndex = 97;
    engine::Camera* camera = nullptr;
    KX_TrafficPooling* pool = nullptr;
    KX_RoadPooling* road = nullptr;
};

}  // namespace traffic_test
