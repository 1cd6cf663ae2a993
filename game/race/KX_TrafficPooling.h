// The highway traffic of a race: a fixed pool of traffic cars made once when the race scene starts,
// kept in a band from 15 m behind the camera to 400 m ahead of it by moving cars that leave the
// band to a random lane 300 to 374 m ahead, and destroyed when the race ends. No traffic in a duel.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class BoxCollider;
class GameObject;
class Transform;
struct Prefab;
}  // namespace engine
class KX_TrafficCar;

class KX_TrafficPooling : public engine::Behaviour {
public:
    // How far ahead of the camera traffic is kept (the settings' draw distance lengthens it); cars
    // that leave the band come back 100 to 25 m short of its end.
    static inline float keepAhead = 400.0f;

    struct TrafficCars {
        const engine::Prefab* trafficCar = nullptr;  // a template carrying a KX_TrafficCar
        int frequence = 1;                           // copies of it in the pool
    };

    // The cached pool; when none is cached (or it was destroyed), the first one in the scene.
    static KX_TrafficPooling* Instance();

    // Lane markers, ordered by increasing x (index 0 leftmost); only their x and y are used.
    std::vector<engine::Ref<engine::Transform>> lines;
    std::vector<TrafficCars> trafficCars;
    std::vector<engine::Ref<KX_TrafficCar>> _trafficCars;  // the pool, in creation order
    engine::Ref<engine::GameObject> container;             // "Traffic Container"

    // True while the race runs; cars are moved ahead only then.
    bool animateNow() const;

    // Destroys every pooled car that still exists and empties the pool; the container stays.
    void DestroyCars();

    void CreateTraffic();
    void AnimateTraffic();
    void ReAlignTraffic(KX_TrafficCar& car);
    // True when the trigger box overlaps the trigger box of another active pooled car.
    bool CheckIfClipping(engine::BoxCollider& trigger);

    // Lanes the cars can use: the lane markers that exist. Lane indices are clamped into it.
    int laneCount() const { return static_cast<int>(lines.size()); }
    // World x and y of lane `lane` (clamped to the markers), or zero when there are none.
    float LaneX(int lane) const;
    float LaneY(int lane) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Transform* Lane(int lane) const;

    // The engine's main camera, looked up again only when the one found last is gone or no longer
    // the main camera (the lookup walks the whole scene).
    engine::Camera* MainCamera();

    engine::Ref<engine::Camera> camera_;
    static inline engine::Ref<KX_TrafficPooling> _instance;
};
