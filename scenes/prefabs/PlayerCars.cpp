#include "scenes/prefabs/PlayerCars.h"

#include <cstdio>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleAI.h"
#include "engine/vehicle/VehicleController.h"
#include "game/menus/KX_VehicleUpgrade_UpgradeManager.h"
#include "game/race/AICar.h"
#include "game/race/KX_PlayerHandler.h"
#include "scenes/prefabs/CarEffects.h"

namespace {

constexpr float kTopSpeedLevels = 60.0f;  // km/h the five top-speed levels add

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
    Vector3 bodySize;   // the collider and the wheel mounts; length along z
    Vector3 shellSize;  // the painted body as seen
    float cabinLength;
    float cabinHeight;
    float cabinZ;   // cabin centre along the body (negative: towards the back)
    float spoiler;  // wing height above the boot; 0: none
    bool stripe;    // a racing stripe over the bonnet and roof
    Color stripeColor;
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
    // Engines and brakes stay inside what the tyres take, so that every engine and brake level is felt:
    // the first car reaches 100 km/h in under 6 s and stops from 200 km/h in about 150 m; with the
    // engine or the brakes at level 5, in under 4 s and under 100 m. Every engine reaches its car's
    // top speed with all the top-speed levels bought.
    s.engineTorque = 280.0f + 25.0f * t;
    s.brakeTorque = 1080.0f + 60.0f * t;
    s.handling = 0.08f + 0.004f * t;
    s.mass = 1250.0f + 10.0f * t;
    s.paint = palette[index % (sizeof palette / sizeof palette[0])];
    // Every car drives on the same frame, a little longer and lower car by car.
    s.bodySize = {1.8f + 0.01f * t, 0.75f - 0.01f * t, 4.1f + 0.03f * t};
    // Four families, from small town cars to low, wide racers; inside each, later cars are a little
    // longer.
    const int family = index < 5 ? 0 : index < 10 ? 1 : index < 15 ? 2 : 3;
    const float k = static_cast<float>(index % 5);
    switch (family) {
        case 0:  // hatchbacks: short, tall cabin reaching the back
            s.shellSize = {1.75f, 0.8f, 3.7f + 0.08f * k};
            s.cabinLength = 2.0f, s.cabinHeight = 0.6f, s.cabinZ = -0.45f, s.spoiler = 0;
            break;
        case 1:  // saloons: longer, cabin in the middle, a boot behind it
            s.shellSize = {1.85f, 0.72f, 4.3f + 0.08f * k};
            s.cabinLength = 2.0f, s.cabinHeight = 0.52f, s.cabinZ = -0.2f, s.spoiler = 0;
            break;
        case 2:  // coupés: low, long bonnet, small wing
            s.shellSize = {1.9f, 0.62f, 4.4f + 0.08f * k};
            s.cabinLength = 1.6f, s.cabinHeight = 0.42f, s.cabinZ = -0.5f, s.spoiler = 0.25f;
            break;
        default:  // racers: lowest and widest, short cabin, tall wing
            s.shellSize = {2.05f, 0.55f, 4.5f + 0.08f * k};
            s.cabinLength = 1.3f, s.cabinHeight = 0.36f, s.cabinZ = -0.3f, s.spoiler = 0.45f;
            break;
    }
    s.stripe = index % 3 == 2;
    s.stripeColor = index % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.1f, 0.1f, 0.1f, 1};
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
    // Sticky tyres: twice a road tyre's grip along the road, so the engine, not the grip, sets the pull
    // and the brakes stop the car at up to 2 g.
    wheel->forwardFriction.extremumValue = 2.0f;
    // The model is a sibling, so that the wheel collider's own transform stays at its mount point.
    // The car poses the model from its wheel; the tyre and hub under it lie on their side.
    GameObject* pose = GameObject::Create(std::string(name) + "Model", root.transform());
    pose->transform()->SetLocalPosition(localPos);
    auto* tyre = AddShape(*pose, "Tyre", engine::PrimitiveMesh::Cylinder, {0, 0, 0}, {0.68f, 0.25f, 0.68f},
                          Color{0.08f, 0.08f, 0.08f, 1});
    tyre->transform()->SetLocalEulerAngles({0, 0, 90});
    auto* hub = AddShape(*pose, "Hub", engine::PrimitiveMesh::Cylinder, {0, 0, 0}, {0.4f, 0.27f, 0.4f},
                         Color{0.7f, 0.72f, 0.75f, 1});
    hub->transform()->SetLocalEulerAngles({0, 0, 90});
    model = pose->transform();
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

// The car without its race logic: body, lamps, wheels and controller.
engine::VehicleController* BuildCarBody(GameObject& root, const CarSpec& spec) {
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
    const Vector3 b = spec.shellSize;
    AddShape(root, "Body", engine::PrimitiveMesh::Box, {0, 0.15f, 0}, b, spec.paint);
    const float top = 0.15f + b.y * 0.5f;
    AddShape(root, "Cabin", engine::PrimitiveMesh::Box, {0, top + spec.cabinHeight * 0.5f, spec.cabinZ},
             {b.x * 0.85f, spec.cabinHeight, spec.cabinLength}, Color{0.15f, 0.2f, 0.25f, 1});
    AddShape(root, "Roof", engine::PrimitiveMesh::Box, {0, top + spec.cabinHeight + 0.02f, spec.cabinZ},
             {b.x * 0.8f, 0.04f, spec.cabinLength * 0.9f}, spec.paint);
    if (spec.stripe)
        AddShape(root, "Stripe", engine::PrimitiveMesh::Box, {0, top + 0.01f, 0}, {0.35f, 0.02f, b.z * 0.98f},
                 spec.stripeColor);
    if (spec.spoiler > 0) {
        const float z = -b.z * 0.5f + 0.2f;
        for (float side : {-1.0f, 1.0f})
            AddShape(root, "WingPost", engine::PrimitiveMesh::Box,
                     {side * b.x * 0.3f, top + spec.spoiler * 0.5f, z}, {0.06f, spec.spoiler, 0.12f},
                     Color{0.1f, 0.1f, 0.1f, 1});
        AddShape(root, "Wing", engine::PrimitiveMesh::Box, {0, top + spec.spoiler, z},
                 {b.x * 0.95f, 0.05f, 0.35f}, spec.paint);
    }
    for (float side : {-1.0f, 1.0f}) {
        AddShape(root, "HeadLamp", engine::PrimitiveMesh::Box, {side * b.x * 0.35f, 0.25f, b.z * 0.5f},
                 {0.35f, 0.12f, 0.05f}, Color{1, 1, 0.85f, 1});
        AddShape(root, "TailLamp", engine::PrimitiveMesh::Box, {side * b.x * 0.35f, 0.25f, -b.z * 0.5f},
                 {0.35f, 0.12f, 0.05f}, Color{0.8f, 0.05f, 0.05f, 1});
    }

    auto* car = root.AddComponent<engine::VehicleController>();
    const float axle = spec.bodySize.z * 0.5f - 0.75f;
    const float track = spec.bodySize.x * 0.5f - 0.1f;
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
    car->aeroDrag = 0.25f;
    // Long low gears keep the pull below the grip. Moving off, the clutch passes a third of the
    // torque, so a car held against a crashed traffic car pushes it at walking pace only and the
    // race's stuck recovery (below 5 km/h) puts it back on the road.
    car->gearSpread = 0.5f;
    car->slippingClutchShare = 0.3f;
    car->useNitro = true;
    return car;
}

void BuildCar(GameObject& root, int index) {
    const CarSpec spec = SpecFor(index);
    // One collider of the car carries the player tag: the body box on the root.
    root.tag = "Player";
    BuildCarBody(root, spec);

    auto* logic = root.AddComponent<KX_PlayerHandler>();
    logic->smokeParticles =
        AddParticles(root, "EngineSmoke", {0, 0.4f, spec.bodySize.z * 0.45f}, Color{0.3f, 0.3f, 0.3f, 0.8f});
    logic->windParticles =
        AddParticles(root, "Wind", {0, 0.8f, spec.bodySize.z * 0.5f + 1.0f}, Color{1, 1, 1, 0.25f});
    AddCarEffects(root, spec.bodySize, logic->windParticles.get());
    // The upgrade caps sit above each car's own values, so every upgrade level adds something.
    logic->maxEngineTorque = spec.engineTorque * 1.6f;
    logic->maxBrakeTorque = spec.brakeTorque * 2.0f;
    logic->maxHandlingStrength = spec.handling + 0.12f;
    logic->maxSpeed = spec.topSpeed + kTopSpeedLevels;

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

void BuildOpponentCar(GameObject& root, int index) {
    root.tag = "AI";
    BuildCarBody(root, SpecFor(index));
    root.AddComponent<engine::VehicleAI>();
    root.AddComponent<AICar>();
}

void RegisterPlayerCarPrefabs() {
    KX_VehicleUpgrade_UpgradeManager::InstallHook();
    for (int i = 0; i < kPlayerCarCount; ++i) {
        std::string name = PlayerCarPrefabName(i);
        if (engine::Prefabs::Find(name)) continue;
        engine::Prefabs::Register(engine::Prefab{name, [i](GameObject& root) { BuildCar(root, i); }});
    }
}
