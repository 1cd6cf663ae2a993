// The player car at full throttle among 40 traffic cars on a straight road, for 10,000 fixed steps:
// the physics world, the wheel colliders, the car controller, traffic driving by velocity with
// look-ahead triggers, two near-miss rays per step and traffic recycled ahead of the player.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSpawner.h"

namespace {

using namespace engine;

// At 0.02 s a step this is 200 seconds of driving per iteration.
constexpr int kSteps = 10000;
constexpr int kTraffic = 40;
// Layers are plain indices on objects and in the collision matrix, but a ray takes a bit mask,
// hence the `1 << kTrafficLayer` (256) in Step.
constexpr int kTrafficLayer = 8;
constexpr int kVolumeLayer = 9;

void BuildCar(GameObject& root) {
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = 1400;
    rb->angularDrag = 0.1f;
    GameObject* body = GameObject::Create("Body", root.transform());
    auto* box = body->AddComponent<BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {1.9f, 0.9f, 4.4f};
    GameObject* com = GameObject::Create("COM", root.transform());
    com->transform()->SetLocalPosition({0, 0.45f, 0.1f});
    auto* car = root.AddComponent<VehicleController>();
    car->centerOfMassTransform = com->transform();
    // Front left, front right, rear left, rear right, with +z forward.
    const Vector3 at[4] = {
        {-0.8f, 0.55f, 1.35f}, {0.8f, 0.55f, 1.35f}, {-0.8f, 0.55f, -1.35f}, {0.8f, 0.55f, -1.35f}};
    for (const Vector3& p : at) {
        GameObject* w = GameObject::Create("Wheel", root.transform());
        w->transform()->SetLocalPosition(p);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.34f;
        wc->suspensionDistance = 0.2f;
    }
}

// Drives a traffic car the way the race does: heading eased back to the lane (through the
// transform), velocity eased towards its lane speed, slower when the look-ahead trigger sees a car
// close ahead.
class TrafficDriver : public Behaviour {
public:
    float topSpeed = 20;
    // Distance to the car ahead; 50 stands for a clear road. The clamp in FixedUpdate turns 50
    // into 0.8 of topSpeed, 20 into 0.2, and 10 or less into a stop.
    float gap = 50;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        float dt = Time::deltaTime();
        float speed = topSpeed * Mathf::Clamp01((gap - 10) / 50);
        transform()->SetRotation(Quaternion::Lerp(transform()->rotation(), Quaternion::identity(), dt * 3));
        rb->velocity = Vector3::Lerp(rb->velocity, transform()->forward() * speed, dt * 3);
        rb->angularVelocity = Vector3::Lerp(rb->angularVelocity, Vector3::zero(), dt * 10);
        // Forget the reading once it is used: a trigger callback has to set it again before the
        // next step, otherwise the car speeds up as on a clear road.
        gap = 50;
    }
    // Only solid traffic bodies count, so another car's look-ahead box never slows this one.
    // Bodies sit at their car's origin, which makes the distance one from car centre to car
    // centre.
    void OnTriggerStay(Collider& other) override {
        if (!other.isTrigger && other.gameObject()->layer == kTrafficLayer)
            gap = Vector3::Distance(transform()->position(), other.transform()->position());
    }
};

// The engine owns every object here; `player` and `traffic` are borrowed pointers that are valid
// only while `engine` lives.
struct Race {
    std::unique_ptr<Engine> engine;
    VehicleController* player = nullptr;
    std::vector<Transform*> traffic;
};

Race BuildRace() {
    Race race;
    race.engine = std::make_unique<Engine>();
    // Clears the matrix before the two exclusions below are set; calling it after them would wipe
    // them out.
    Physics::ResetCollisionMatrix();
    Physics::IgnoreLayerCollision(kVolumeLayer, 0);   // look-ahead boxes ignore the road
    Physics::IgnoreLayerCollision(kTrafficLayer, 0);  // and traffic bodies do not touch it
    GameObject* road = GameObject::Create("Road");
    // The road's top lies at y = 0, and it runs from z = -5000 to 55000, so the player stays on it
    // for 200 seconds at any average speed below 275 m/s.
    road->transform()->SetPosition({0, -0.5f, 25000});
    road->AddComponent<BoxCollider>()->size = {20, 1, 60000};
    MobileControls* controls = MobileControls::Create();
    controls->gasButton->Press();
    Prefab car{"PlayerCar", BuildCar};
    race.player = VehicleSpawner::Spawn(car, {0, 0, 0}, Quaternion::identity(), true, true, true);
    const float lanes[4] = {-5.25f, -1.75f, 1.75f, 5.25f};
    for (int i = 0; i < kTraffic; ++i) {
        GameObject* t = GameObject::Create("Traffic");
        t->layer = kTrafficLayer;
        // Cars start 12 m apart while cycling through the lanes, so neighbours in one lane are 48
        // m apart, beyond the reach of the look-ahead box.
        t->transform()->SetPosition({lanes[i % 4], 0.1f, 30.0f + 12.0f * i});
        auto* rb = t->AddComponent<Rigidbody>();
        rb->mass = 1300;
        rb->drag = 1;
        rb->angularDrag = 4;
        rb->maxAngularVelocity = 2.5f;
        rb->constraints = static_cast<RigidbodyConstraints>(84);
        GameObject* body = GameObject::Create("Body", t->transform());
        body->layer = kTrafficLayer;
        auto* box = body->AddComponent<BoxCollider>();
        box->center = {0, 0.95f, 0};
        box->size = {2.0f, 1.5f, 4.5f};
        GameObject* look = GameObject::Create("TriggerVolume", t->transform());
        look->layer = kVolumeLayer;
        auto* trigger = look->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        // Spans z from -2.25 to 15.75, from the car's own tail to 13.5 m past its nose. A 4.5 m
        // car is first noticed at a centre distance of about 18 m.
        trigger->center = {0, 0.95f, 6.75f};
        trigger->size = {3.0f, 1.5f, 18.0f};
        // Seven speeds from 15 to 27 over four lanes give each lane a mix, so faster cars catch
        // slower ones and the look-ahead gets work.
        t->AddComponent<TrafficDriver>()->topSpeed = 15.0f + static_cast<float>(i % 7) * 2.0f;
        race.traffic.push_back(t->transform());
    }
    return race;
}

// Advances the engine first, so the probes and the recycling use the positions after the step.
void Step(Race& race) {
    Transform* car = race.player->transform();
    race.engine->Step(0.02f);
    // Two near-miss probes, and traffic left behind comes back ahead (in its lane).
    Vector3 from = car->position() + Vector3{0, 0.5f, 0};
    // The hits are not needed, but DoNotOptimize keeps the compiler from dropping the rays. The
    // mask leaves out the look-ahead boxes, which are on another layer.
    benchmark::DoNotOptimize(Physics::Raycast(from, -car->right(), 2, 1 << kTrafficLayer));
    benchmark::DoNotOptimize(Physics::Raycast(from, car->right(), 2, 1 << kTrafficLayer));
    float z = car->position().z;
    for (size_t i = 0; i < race.traffic.size(); ++i) {
        Transform* t = race.traffic[i];
        Vector3 p = t->position();
        // A car more than 15 m behind lands 300 to 374 m ahead. The offset depends on its index
        // (0, 37, 74, 36, ...) and differs for all 40 cars, so those recycled in the same step do
        // not land side by side, and runs need no random numbers.
        if (p.z + 15 < z) t->SetPosition({p.x, p.y, z + 300 + static_cast<float>((i * 37) % 75)});
    }
}

// Only the steps are timed; building and tearing down the race happen with the clock paused.
void BM_PlayerAndTrafficSteps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Race race = BuildRace();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            Step(race);
        state.PauseTiming();
        benchmark::DoNotOptimize(race.player->speed());
        // Destroys the engine while the clock is still paused; left to the end of the scope, the
        // teardown would be timed.
        race = Race{};
        state.ResumeTiming();
    }
    // The inverted rate is time per step: an iteration of 2 s shows as 2 / 10000 = 0.2 ms.
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(kSteps),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerAndTrafficSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
