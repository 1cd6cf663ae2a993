// A mid-range test car (1400 kg, rear drive, 400 N m, 240 km/h), a long straight road, the
// on-screen controls, and a traffic car built like the race's.
#pragma once

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleAI.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "tests/support/CarRig.h"
#include "tests/support/EngineTest.h"

namespace vehicletest {

using namespace engine;

inline void BuildTestCar(GameObject& root) {
    testsupport::CarRigSpec spec;
    spec.mass = 1400;
    spec.angularDrag = 0.1f;
    spec.bodyCenter = {0, 0.75f, 0};
    spec.bodySize = {1.9f, 0.9f, 4.4f};
    spec.centerOfMass = Vector3{0, 0.45f, 0.1f};
    spec.wheelAt = {Vector3{-0.8f, 0.55f, 1.35f}, Vector3{0.8f, 0.55f, 1.35f}, Vector3{-0.8f, 0.55f, -1.35f},
                    Vector3{0.8f, 0.55f, -1.35f}};
    spec.wheelRadius = 0.34f;
    spec.suspensionDistance = 0.2f;
    testsupport::CarRig rig = testsupport::BuildCarRig(root, spec);
    root.AddComponent<VehicleController>()->centerOfMassTransform = rig.centerOfMass;
}

class VehicleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics::ResetCollisionMatrix();
        MobileControls::mobileController = MobileController::TouchScreen;
        prefab = Prefab{"TestCar", BuildTestCar};
    }
    void TearDown() override {
        EngineTest::TearDown();
        MobileControls::mobileController = MobileController::TouchScreen;
    }

    void Steps(int n) { Frames(n, 0.02f); }
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / 0.02f))); }

    GameObject* Road() {
        GameObject* g = GameObject::Create("Road");
        g->transform()->SetPosition({0, -0.5f, 4900});
        g->AddComponent<BoxCollider>()->size = {60, 1, 10000};
        return g;
    }

    // Road, controls and a settled player car, controllable with the engine running.
    VehicleController* Scene() {
        Road();
        controls = MobileControls::Create();
        VehicleController* car =
            VehicleSpawner::Spawn(prefab, {0, 0, 0}, Quaternion::identity(), true, true, true);
        Steps(25);
        return car;
    }

    // Runs until the car's speed reaches kmh, up to maxSeconds; the seconds it took, or -1.
    float TimeTo(VehicleController* car, float kmh, float maxSeconds) {
        for (int i = 0; i * 0.02f < maxSeconds; ++i) {
            if (car->speed() >= kmh) return i * 0.02f;
            Steps(1);
        }
        return -1;
    }

    void Cruise(VehicleController* car, float kmh) {
        car->rigid()->velocity = car->transform()->forward() * (kmh / 3.6f);
        Steps(1);
    }

    // A traffic car like the race's: a 1300 kg box body, locked in height, roll and pitch.
    GameObject* Traffic(Vector3 at, float speedMs) {
        GameObject* go = GameObject::Create("Traffic");
        go->transform()->SetPosition(at);
        go->layer = 8;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 1300;
        rb->drag = 1;
        rb->angularDrag = 4;
        rb->maxAngularVelocity = 2.5f;
        rb->constraints = static_cast<RigidbodyConstraints>(84);
        rb->velocity = {0, 0, speedMs};
        GameObject* body = GameObject::Create("TrafficBody", go->transform());
        body->layer = 8;
        auto* box = body->AddComponent<BoxCollider>();
        box->center = {0, 0.95f, 0};
        box->size = {2.0f, 1.5f, 4.5f};
        return go;
    }

    Prefab prefab;
    MobileControls* controls = nullptr;
};

}  // namespace vehicletest
