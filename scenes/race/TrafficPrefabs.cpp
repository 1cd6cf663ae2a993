/*
 * Builds the traffic car templates from one table of sizes, speeds and paints, and sets which
 * physics layers ignore each other. Registration stores a builder for each table row. When such a
 * builder runs on an empty root, it adds the rigidbody and body first, then the car component, and
 * last the wheels and lamps, which are handed to that component as they are made. The pool layout
 * refers to the templates by name only, so its names and those in the table have to stay the same.
 */
#include "scenes/race/TrafficPrefabs.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/KX_TrafficCar.h"

using namespace engine;

namespace scenes {

namespace {

constexpr const char* kEngineClip = "TrafficEngine";

// One row describes one template. Width runs along x, height along y and length along z, and the
// height is measured from the road, not from the underside of the body.
struct CarSpec {
    const char* name;
    float length, width, height;  // metres of the body
    float topSpeed;               // m/s, the base of the per-spawn draw
    Color paint;
    bool tall;  // a box body with no separate cabin (van, truck, bus)
};

const CarSpec kCars[] = {
    {"Traffic Sedan", 4.5f, 1.8f, 1.45f, 17, {0.15f, 0.3f, 0.75f, 1}, false},
    {"Traffic Hatchback", 3.9f, 1.72f, 1.5f, 16, {0.85f, 0.75f, 0.2f, 1}, false},
    {"Traffic SUV", 4.8f, 1.95f, 1.8f, 16, {0.2f, 0.45f, 0.25f, 1}, false},
    {"Traffic Van", 5.3f, 2.0f, 2.3f, 14, {0.92f, 0.92f, 0.9f, 1}, true},
    {"Traffic Truck", 9.5f, 2.5f, 3.4f, 12, {0.7f, 0.2f, 0.15f, 1}, true},
    {"Traffic Bus", 12.0f, 2.55f, 3.2f, 12, {0.95f, 0.55f, 0.1f, 1}, true},
};

// Adds a drawn piece without a collider, so changes to the look leave the collision shape alone.
// The position is the centre of the piece, local to the parent, which is why callers add half a
// height to a lower edge.
GameObject* Part(GameObject& parent, const char* name, Vector3 pos, Vector3 size, Color color,
                 PrimitiveMesh mesh = PrimitiveMesh::Box) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->materials = {Material::Colored(name, color)};
    return go;
}

Light* Lamp(GameObject& parent, const char* name, Vector3 pos, Color color) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(pos);
    auto* light = go->AddComponent<Light>();
    light->color = color;
    light->range = 6;
    // Lamps start dark and stay so until something raises the intensity.
    light->intensity = 0;
    return light;
}

void BuildCar(GameObject& root, const CarSpec& spec) {
    root.layer = kTrafficCarLayer;
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = 1500;
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    // With no drag of either kind, damping takes no speed or spin from the body.
    rb->drag = 0;
    rb->angularDrag = 0;

    const float l = spec.length, w = spec.width, h = spec.height;
    const float wheelR = spec.tall ? 0.5f : 0.33f;
    // The underside depends on the wheel size: 0.198 m for a low car (0.33 * 0.6) and 0.3 m for a
    // tall one.
    const float floor = wheelR * 0.6f;  // underside of the body above the road

    // The body: collider centred on the car's axis, so the look-ahead box reaches straight ahead.
    GameObject* body = GameObject::Create("Body", root.transform());
    auto* box = body->AddComponent<BoxCollider>();
    // The box fills the space from the underside to the roof. For the sedan that is 1.45 - 0.198 =
    // 1.252 m high, centred at 0.824 m.
    box->size = {w, h - floor, l};
    box->center = {0, floor + (h - floor) * 0.5f, 0};
    if (spec.tall) {
        Part(*body, "Paint", {0, floor + (h - floor) * 0.5f, 0}, {w, h - floor, l}, spec.paint);
        // The pane is 5 cm thick and centred 1 cm ahead of the nose, so it stands 3.5 cm proud of
        // the paint and their front faces never coincide.
        Part(*body, "Windscreen", {0, h * 0.72f, l * 0.5f + 0.01f}, {w * 0.85f, h * 0.3f, 0.05f},
             {0.1f, 0.12f, 0.15f, 1});
    } else {
        // The painted part takes 55% of the body height and the cabin the rest. On the sedan the
        // paint is about 0.69 m high and the cabin 0.56 m, which ends exactly at the roof.
        float lower = (h - floor) * 0.55f;
        Part(*body, "Paint", {0, floor + lower * 0.5f, 0}, {w, lower, l}, spec.paint);
        // The cabin, glazed all round.
        Part(*body, "Cabin", {0, floor + lower + (h - floor - lower) * 0.5f, -l * 0.05f},
             {w * 0.9f, h - floor - lower, l * 0.55f}, {0.1f, 0.12f, 0.15f, 1});
    }

    auto* car = root.AddComponent<KX_TrafficCar>();
    car->bodyCollider = box;
    car->maximumSpeed = spec.topSpeed;
    car->engineSound = AudioClip::Find(kEngineClip);
    // The clip is looked up by name first, so later cars share the one registered by the first car
    // built.
    if (!car->engineSound) car->engineSound = AudioClip::Register(kEngineClip, 2.0f);  // a synthesised loop

    // Wheels: the pivot spins about x; the tyre under it lies across the car.
    const float axle = l * 0.5f - wheelR * 1.6f;
    const char* wheelNames[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    // Same order as the names above, with left at negative x. A pivot sits one wheel radius above
    // the road, so the tyre just touches it.
    const Vector3 wheelPos[] = {{-w * 0.45f, wheelR, axle},
                                {w * 0.45f, wheelR, axle},
                                {-w * 0.45f, wheelR, -axle},
                                {w * 0.45f, wheelR, -axle}};
    for (int i = 0; i < 4; ++i) {
        GameObject* pivot = GameObject::Create(wheelNames[i], root.transform());
        pivot->transform()->SetLocalPosition(wheelPos[i]);
        GameObject* tyre = Part(*pivot, "Tyre", {}, {wheelR * 2, 0.3f, wheelR * 2}, {0.08f, 0.08f, 0.08f, 1},
                                PrimitiveMesh::Cylinder);
        // Turns the cylinder's 0.3 m height from y to x, making it the tyre's width. The tilt
        // stays on the tyre while the car gets the pivot, so setting the pivot's rotation cannot
        // undo it.
        tyre->transform()->SetLocalEulerAngles({0, 0, 90});
        car->wheelModels.emplace_back(pivot->transform());
    }

    // Lamps: head lamps at the front, brake lamps at the back, a signal lamp at each corner.
    const float lampY = floor + (h - floor) * (spec.tall ? 0.25f : 0.35f);
    const Color white{1, 0.97f, 0.85f, 1}, red{1, 0.05f, 0.05f, 1}, amber{1, 0.6f, 0.05f, 1};
    car->headLights = {Lamp(root, "Head Lamp L", {-w * 0.35f, lampY, l * 0.5f}, white),
                       Lamp(root, "Head Lamp R", {w * 0.35f, lampY, l * 0.5f}, white)};
    car->brakeLights = {Lamp(root, "Brake Lamp L", {-w * 0.35f, lampY, -l * 0.5f}, red),
                        Lamp(root, "Brake Lamp R", {w * 0.35f, lampY, -l * 0.5f}, red)};
    // Listed in the order of the wheels: front left, front right, rear left, rear right.
    car->signalLights = {Lamp(root, "Signal FL", {-w * 0.48f, lampY, l * 0.48f}, amber),
                         Lamp(root, "Signal FR", {w * 0.48f, lampY, l * 0.48f}, amber),
                         Lamp(root, "Signal RL", {-w * 0.48f, lampY, -l * 0.48f}, amber),
                         Lamp(root, "Signal RR", {w * 0.48f, lampY, -l * 0.48f}, amber)};
}

}  // namespace

void SetUpRaceLayers() {
    LayerMask::SetLayerName(kTrafficCarLayer, "TrafficCar");
    LayerMask::SetLayerName(kTrafficVolumeLayer, "TrafficCarVolume");
    LayerMask::SetLayerName(kRoadLayer, "Road");
    // Writes the setting for all 32 layers, the trigger layer itself included, so the result does
    // not depend on what was set before.
    for (int layer = 0; layer < 32; ++layer)
        Physics::IgnoreLayerCollision(kTrafficVolumeLayer, layer, layer != kTrafficCarLayer);
    Physics::IgnoreLayerCollision(kTrafficCarLayer, kRoadLayer, true);
}

void RegisterTrafficPrefabs() {
    static bool done = false;
    if (done) return;
    done = true;
    // The builder captures its row by value, so each template keeps its own spec.
    for (const CarSpec& spec : kCars)
        Prefabs::Register(Prefab{spec.name, [spec](GameObject& root) { BuildCar(root, spec); }});
}

// The pool comes to 23 cars, with more of the small kinds than of the long ones. The list is built
// on the first call, and the reference stays valid afterwards.
const std::vector<TrafficKind>& TrafficPoolLayout() {
    static const std::vector<TrafficKind> layout = {
        {"Traffic Sedan", 6}, {"Traffic Hatchback", 5}, {"Traffic SUV", 4},
        {"Traffic Van", 3},   {"Traffic Truck", 3},     {"Traffic Bus", 2},
    };
    return layout;
}

}  // namespace scenes
