#include "scenes/prefabs/PlayerCars.h"

#include <cstdio>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/race/KX_PlayerHandler.h"
#include "scenes/prefabs/CarEffects.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// What sets one car apart from the next. Cars are listed by price, and each one is a little faster,
// stronger and more agile than the one before.
struct CarSpec {
    float topSpeed;      // km/h
    float engineTorque;  // N m
    float brakeTorque;   // N m per wheel
    float handling;      // steering-helper strength
    float mass;          // kg
    Color paint;
    Vector3 bodySize;  // length along z
    float cabinLength;
};

CarSpec SpecFor(int index) {
    static const Color palette[] = {
        {0.85f, 0.12f, 0.10f, 1}, {0.10f, 0.35f, 0.85f, 1}, {0.95f, 0.70f, 0.10f, 1},
        {0.15f, 0.65f, 0.30f, 1}, {0.92f, 0.92f, 0.92f, 1}, {0.12f, 0.12f, 0.14f, 1},
        {0.60f, 0.20f, 0.70f, 1}, {0.95f, 0.45f, 0.10f, 1}, {0.20f, 0.75f, 0.80f, 1},
        {0.55f, 0.55f, 0.60f, 1}, {0.80f, 0.10f, 0.40f, 1}, {0.05f, 0.20f, 0.45f, 1},
        {0.35f, 0.30f, 0.25f, 1}, {0.90f, 0.25f, 0.05f, 1}, {0.30f, 0.85f, 0.55f, 1},
        {0.25f, 0.25f, 0.75f, 1}, {0.95f, 0.85f, 0.55f, 1}, {0.45f, 0.05f, 0.10f, 1},
        {0.85f, 0.85f, 0.20f, 1},
    };
    const float t = static_cast<float>(index);
    CarSpec s;
    s.topSpeed = 180.0f + 8.0f * t;  // as the car list's stat maxima
    s.engineTorque = 320.0f + 25.0f * t;
    s.brakeTorque = 1800.0f + 100.0f * t;
    s.handling = 0.08f + 0.004f * t;
    s.mass = 1250.0f + 10.0f * t;
    s.paint = palette[index % (sizeof palette / sizeof palette[0])];
    // Later cars sit lower and longer.
    s.bodySize = {1.8f + 0.01f * t, 0.75f - 0.01f * t, 4.1f + 0.03f * t};
    s.cabinLength = 1.9f - 0.02f * t;
    return s;
}

engine::MeshRenderer* AddShape(GameObject& parent, const char* name, engine::PrimitiveMesh mesh,
                               Vector3 localPos, Vector3 size, Color color) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(localPos);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->materials = {engine::Material::Colored(name, color)};
    return r;
}

engine::Ref<engine::WheelCollider> AddWheel(GameObject& root, const char* name, Vector3 localPos,
                                            engine::Ref<engine::Transform>& model) {
    GameObject* go = GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition(localPos);
    auto* wheel = go->AddComponent<engine::WheelCollider>();
    wheel->radius = 0.34f;
    wheel->suspensionDistance = 0.2f;
    // The mesh is a sibling, so that the wheel collider's own transform stays at its mount point.
    auto* mesh = AddShape(root, (std::string(name) + "Model").c_str(), engine::PrimitiveMesh::Cylinder,
                          localPos, {0.68f, 0.25f, 0.68f}, Color{0.08f, 0.08f, 0.08f, 1});
    mesh->transform()->SetLocalEulerAngles({0, 0, 90});
    model = mesh->transform();
    return wheel;
}

engine::ParticleSystem* AddParticles(GameObject& root, const char* name, Vector3 localPos, Color color) {
    GameObject* go = GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition(localPos);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->playOnAwake = false;
    p->startColor = color;
    return p;
}

void BuildCar(GameObject& root, int index) {
    const CarSpec spec = SpecFor(index);
    // One collider of the car carries the player tag: the body box on the root.
    root.tag = "Player";

    auto* body = root.AddComponent<engine::Rigidbody>();
    body->mass = spec.mass;
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;

    // The root sits at the middle of the body; the wheels hang below it.
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->center = {0, 0.15f, 0};
    box->size = spec.bodySize;

    GameObject* com = GameObject::Create("CenterOfMass", root.transform());
    com->transform()->SetLocalPosition({0, -0.1f, 0.1f});

    // Body shapes: the lower body, the cabin and two lamps at each end.
    const Vector3 b = spec.bodySize;
    AddShape(root, "Body", engine::PrimitiveMesh::Box, {0, 0.15f, 0}, b, spec.paint);
    AddShape(root, "Cabin", engine::PrimitiveMesh::Box, {0, 0.15f + b.y * 0.5f + 0.25f, -0.2f},
             {b.x * 0.85f, 0.5f, spec.cabinLength}, Color{0.15f, 0.2f, 0.25f, 1});
    for (float side : {-1.0f, 1.0f}) {
        AddShape(root, "HeadLamp", engine::PrimitiveMesh::Box, {side * b.x * 0.35f, 0.25f, b.z * 0.5f},
                 {0.35f, 0.12f, 0.05f}, Color{1, 1, 0.85f, 1});
        AddShape(root, "TailLamp", engine::PrimitiveMesh::Box, {side * b.x * 0.35f, 0.25f, -b.z * 0.5f},
                 {0.35f, 0.12f, 0.05f}, Color{0.8f, 0.05f, 0.05f, 1});
    }

    auto* car = root.AddComponent<engine::VehicleController>();
    const float axle = b.z * 0.5f - 0.75f;
    const float track = b.x * 0.5f - 0.1f;
    car->frontLeftWheel = AddWheel(root, "WheelFL", {-track, -0.15f, axle}, car->frontLeftWheelModel);
    car->frontRightWheel = AddWheel(root, "WheelFR", {track, -0.15f, axle}, car->frontRightWheelModel);
    car->rearLeftWheel = AddWheel(root, "WheelRL", {-track, -0.15f, -axle}, car->rearLeftWheelModel);
    car->rearRightWheel = AddWheel(root, "WheelRR", {track, -0.15f, -axle}, car->rearRightWheelModel);
    car->centerOfMassTransform = com->transform();
    car->topSpeed = spec.topSpeed;
    car->maxEngineTorque = spec.engineTorque;
    car->brakeTorque = spec.brakeTorque;
    car->steerHelperAngularVelStrength = spec.handling;
    car->steerHelperLinearVelStrength = spec.handling;
    car->useNitro = true;

    auto* logic = root.AddComponent<KX_PlayerHandler>();
    logic->smokeParticles =
        AddParticles(root, "EngineSmoke", {0, 0.4f, b.z * 0.45f}, Color{0.3f, 0.3f, 0.3f, 0.8f});
    logic->windParticles = AddParticles(root, "Wind", {0, 0.8f, b.z * 0.5f + 1.0f}, Color{1, 1, 1, 0.25f});
    AddCarEffects(root, b, logic->windParticles.get());
    // The upgrade caps sit above each car's own values, so every upgrade level adds something.
    logic->maxEngineTorque = spec.engineTorque * 1.6f;
    logic->maxBrakeTorque = spec.brakeTorque * 2.0f;
    logic->maxHandlingStrength = spec.handling + 0.12f;
    logic->maxSpeed = spec.topSpeed + 60.0f;

    // The upgrade parts of the garage sit on these children.
    for (const char* part : {"Engine", "Brake", "Handling", "Speed", "NOS"})
        GameObject::Create(part, root.transform());
}

}  // namespace

std::string PlayerCarPrefabName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "PlayerCar_%02d", index + 1);
    return name;
}

void RegisterPlayerCarPrefabs() {
    for (int i = 0; i < kPlayerCarCount; ++i) {
        std::string name = PlayerCarPrefabName(i);
        if (engine::Prefabs::Find(name)) continue;
        engine::Prefabs::Register(engine::Prefab{name, [i](GameObject& root) { BuildCar(root, i); }});
    }
}
