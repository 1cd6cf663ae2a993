/*
 * Fills a race with traffic from a fixed set of cars that are moved ahead again rather than
 * spawned on the road. Start clones the templates as inactive cars; while the race runs, each
 * Update compares their z with the camera's and hands those outside the band to ReAlignTraffic.
 * That picks a lane and a place, turns and resets the car, and lets CheckIfClipping decide whether
 * it is shown, so it is also what first puts a new car on the road. _trafficCars is the shared
 * state: CreateTraffic fills it and DestroyCars empties it.
 */
#include "game/race/KX_TrafficPooling.h"

#include "engine/core/Engine.h"
#include "engine/core/FindCached.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/foundation/GameData.h"
#include "game/race/KX_BoundsExtension.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_TrafficCar.h"

using namespace engine;

KX_TrafficPooling* KX_TrafficPooling::Instance() {
    return engine::FindCached(_instance);
}

// The cache is cleared only by the pool it points to, so destroying another pool leaves it intact.
void KX_TrafficPooling::OnDestroy() {
    if (_instance == this) _instance.reset();
}

bool KX_TrafficPooling::animateNow() const {
    KX_GamePlayHandler* gph = KX_GamePlayHandler::Instance();
    return gph && gph->gameStarted;
}

void KX_TrafficPooling::Start() {
    CreateTraffic();
}

void KX_TrafficPooling::Update() {
    AnimateTraffic();
}

Transform* KX_TrafficPooling::Lane(int lane) const {
    // The empty check has to come first: without markers the clamp range would be 0 to -1 and no
    // index would be valid. With 4 markers, lane 7 gives index 3.
    if (lines.empty()) return nullptr;
    return lines[static_cast<size_t>(Mathf::Clamp(lane, 0, laneCount() - 1))].get();
}

float KX_TrafficPooling::LaneX(int lane) const {
    Transform* t = Lane(lane);
    return t ? t->position().x : 0.0f;
}

float KX_TrafficPooling::LaneY(int lane) const {
    Transform* t = Lane(lane);
    return t ? t->position().y : 0.0f;
}

void KX_TrafficPooling::CreateTraffic() {
    if (GameData::SelectedGameMode() == GameData::GameMode::PVP) return;  // a duel has no traffic
    if (lines.empty()) {
        Log::Error("Traffic: no lane markers are set; the race runs without traffic");
        return;
    }
    container = GameObject::Create("Traffic Container");
    for (const TrafficCars& entry : trafficCars) {
        for (int copy = 0; copy < entry.frequence; ++copy) {
            GameObject* go = entry.trafficCar
                                 ? Instantiate(*entry.trafficCar, Vector3::zero(), Quaternion::identity())
                                 : nullptr;
            // A null template or a failed clone ends this entry only; the outer loop goes on with
            // the next one.
            if (!go) break;
            KX_TrafficCar* car = go->GetComponent<KX_TrafficCar>();
            if (!car) {
                Log::Error("Traffic: the template {0} carries no KX_TrafficCar", entry.trafficCar->name);
                Destroy(go);
                break;
            }
            _trafficCars.emplace_back(car);
            go->SetActive(false);
            go->transform()->SetParent(container->transform(), true);
        }
    }
}

void KX_TrafficPooling::AnimateTraffic() {
    if (!animateNow()) return;
    Camera* cam = MainCamera();
    if (!cam) return;
    float camZ = cam->transform()->position().z;
    // Index loop: a move ahead never changes the pool, but stay safe if it ever does.
    for (size_t i = 0; i < _trafficCars.size(); ++i) {
        KX_TrafficCar* car = _trafficCars[i].get();
        if (!car) continue;
        float z = car->transform()->position().z;
        // With the camera at z 1000 and keepAhead 400, cars at 984 (999 < 1000) and 1401 (1000 <
        // 1001) are moved, while 985 and 1400 stay. Inactive cars are tested too, so a parked one
        // gets its next try once it leaves the band.
        if (z + 15 < camZ || camZ < z - keepAhead) ReAlignTraffic(*car);
    }
}

void KX_TrafficPooling::ReAlignTraffic(KX_TrafficCar& car) {
    if (lines.empty()) return;
    GameObject* go = car.gameObject();
    float camZ = 0;
    if (Camera* cam = MainCamera()) camZ = cam->transform()->position().z;

    int lane = Random::Range(0, laneCount());
    car.currentLine = lane;
    float laneX = LaneX(lane);
    Vector3 pos{laneX, LaneY(lane),
                camZ + static_cast<float>(Random::Range(static_cast<int>(keepAhead) - 100,
                                                        static_cast<int>(keepAhead) - 25))};
    go->transform()->SetPosition(pos);

    KX_GamePlayHandler* gph = KX_GamePlayHandler::Instance();
    KX_GamePlayHandler::Mode mode = gph ? gph->mode : KX_GamePlayHandler::Mode::OneWay;
    switch (mode) {
        case KX_GamePlayHandler::Mode::OneWay:
        case KX_GamePlayHandler::Mode::TimeAttack:
        case KX_GamePlayHandler::Mode::Bomb:
            go->transform()->SetRotation(Quaternion::identity());
            break;
        case KX_GamePlayHandler::Mode::TwoWay:
            // Lanes with positive x face along +z; the others, a marker at exactly x 0 included,
            // are turned by 180 degrees.
            go->transform()->SetRotation(laneX > 0 ? Quaternion::identity() : Quaternion::Euler(0, 180, 0));
            break;
    }

    // Lane, position and rotation are set before the reset, and the clipping test comes last
    // because it needs the box at its new place.
    car.OnReAligned();
    // A car that lands on another is parked where it was put: it is left (or made) inactive. The
    // test needs no activation (the boxes stand where the transform is), so a parked car is not
    // switched on and off again in the same frame.
    BoxCollider* trigger = car.triggerCollider.get();
    bool clipping = trigger && CheckIfClipping(*trigger);
    if (go->activeSelf() != !clipping) go->SetActive(!clipping);
}

bool KX_TrafficPooling::CheckIfClipping(BoxCollider& trigger) {
    Bounds mine = trigger.bounds();
    for (auto& ref : _trafficCars) {
        KX_TrafficCar* other = ref.get();
        if (!other || !other->gameObject()->activeInHierarchy()) continue;
        BoxCollider* theirs = other->triggerCollider.get();
        // The car being moved can still be active and in the list, so its own box is skipped;
        // otherwise it would clip with itself.
        if (!theirs || theirs == &trigger) continue;
        if (KX_BoundsExtension::ContainBounds(*trigger.transform(), mine, theirs->bounds())) return true;
    }
    return false;
}

void KX_TrafficPooling::DestroyCars() {
    for (auto& ref : _trafficCars)
        if (KX_TrafficCar* car = ref.get()) Destroy(car->gameObject());
    _trafficCars.clear();
}

Camera* KX_TrafficPooling::MainCamera() {
    return Camera::main(camera_);
}
