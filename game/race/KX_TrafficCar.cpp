/*
 * Drives one traffic car through the physics, from a measured gap to a target speed and from a
 * lane wish to a heading. A trigger box ahead of the body writes the gap, two repeating timers
 * clear it and ask for lane changes, and FixedUpdate turns both into velocity and rotation. Update
 * only shows the result on lamps and wheels. A collision sets the crashed state, which lets the
 * car roll out and ends its steering until OnReAligned resets it. Awake must run before
 * OnReAligned, because it stores the base speed used there.
 */
#include "game/race/KX_TrafficCar.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/foundation/KX_CreateAudioSource.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_TrafficPooling.h"

using namespace engine;

namespace {

// Turns a towards b along the arc between their directions and blends their lengths linearly.
// (The vectors come by reference: passed by value they would take a detour through the stack.)
Vector3 SlerpVector(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    // A vector of almost no length has no direction to turn from, so it is blended linearly. This
    // covers a car starting from rest and each call that fades a spin to zero.
    if (la < 1e-6f || lb < 1e-6f) return Vector3::LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float dot = Mathf::Clamp(Vector3::Dot(da, db), -1.0f, 1.0f);
    Vector3 ortho = db - da * dot;
    if (ortho.sqrMagnitude() < 1e-12f) {
        if (dot > 0) return da * Mathf::LerpUnclamped(la, lb, t);
        // Opposite directions: turn about the vertical (or any axis across a vertical vector).
        ortho = Vector3::Cross(Vector3::up(), da);
        if (ortho.sqrMagnitude() < 1e-12f) ortho = Vector3::right();
    }
    ortho = ortho.normalized();
    // With 90 degrees between the vectors, lengths 10 and 20 and t = 0.5, the result points 45
    // degrees along the arc and is 15 long.
    float angle = std::acos(dot) * t;
    Vector3 dir = da * std::cos(angle) + ortho * std::sin(angle);
    return dir * Mathf::LerpUnclamped(la, lb, t);
}

// The single layer of a one-layer mask (truncated base-2 logarithm), or -1 for an empty mask.
int LayerOfMask(int mask) {
    if (mask <= 0) return -1;
    // A mask of 512 gives layer 9. With several bits set, the highest one wins.
    return static_cast<int>(std::floor(std::log2(static_cast<double>(static_cast<unsigned>(mask)))));
}

// Without settings the mask is 0, which no layer's bit can equal, so the trigger then measures no
// gap.
int TrafficMask() {
    auto settings = KX_MolvaneProperties::Instance();
    return settings ? settings->trafficCarsLayer.value : 0;
}

}  // namespace

// The search is repeated on later calls for as long as nothing is found, so callers must be ready
// for null.
KX_GamePlayHandler* KX_TrafficCar::GamePlay() {
    if (!KX_GamePlayHandlerInstance) KX_GamePlayHandlerInstance = KX_GamePlayHandler::Instance();
    return KX_GamePlayHandlerInstance.get();
}

KX_TrafficPooling* KX_TrafficCar::Pool() {
    if (!KX_TrafficPoolingInstance) KX_TrafficPoolingInstance = KX_TrafficPooling::Instance();
    return KX_TrafficPoolingInstance.get();
}

void KX_TrafficCar::Awake() {
    // Start schedules these two by name, so the names must be registered before it runs and must
    // match the strings there.
    RegisterMethod("SpeedUp", [this] { SpeedUp(); });
    RegisterMethod("ChangeLines", [this] { ChangeLines(); });

    rigid = GetComponent<Rigidbody>();
    if (Rigidbody* rb = rigid.get()) {
        rb->drag = 1;
        rb->angularDrag = 4;
        rb->maxAngularVelocity = 2.5f;
        // Height, pitch and roll are locked, which leaves yaw free for steering.
        rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ;
    }

    for (Light* lamp : GetComponentsInChildren<Light>(true)) {
        lamp->renderMode = LightRenderMode::ForceVertex;
        lamp->cullingMask = 0;
    }

    distance = 50;
    if (!bodyCollider) bodyCollider = GetComponentInChildren<BoxCollider>(true);

    if (BoxCollider* body = bodyCollider.get()) {
        GameObject* volume = GameObject::Create("TriggerVolume");
        Transform* vt = volume->transform();
        vt->SetPosition(body->bounds().center);
        vt->SetRotation(body->transform()->rotation());
        vt->SetLocalScale(body->transform()->localScale());
        vt->SetParent(transform(), true);
        BoxCollider* trigger = volume->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        Vector3 s = body->size, c = body->center;
        // For a body box 4 m long centred at 0, the trigger is 16 m long and centred at 6. It
        // spans -2 to 14, from the rear bumper to three car lengths past the nose.
        trigger->size = {s.x * 1.5f, s.y, s.z * 4};
        trigger->center = {c.x, 0, c.z + 1.5f * s.z};
        triggerCollider = trigger;
    } else {
        Log::Error("Traffic car {0} has no body box; it cannot see the car ahead", gameObject()->name());
    }

    if (KX_GamePlayHandler* gph = GamePlay())
        headlightsOn = gph->dayOrNight == KX_GamePlayHandler::DayOrNight::Night;

    engineSoundSource = KX_CreateAudioSource::NewAudioSource(gameObject(), "Engine Sound", 2, 5, 1,
                                                             engineSound, true, true, false);
    if (AudioSource* source = engineSoundSource.get()) source->pitch = 1.5f;

    // Keeps the base value, since OnReAligned overwrites maximumSpeed; scaling the current value
    // instead would make the car faster with each reuse.
    _maximumSpeed = maximumSpeed;

    trafficMask_ = TrafficMask();
    int trafficLayer = LayerOfMask(trafficMask_);
    if (trafficLayer >= 0) {
        for (Transform* child : transform()->children())
            child->gameObject()->layer = trafficLayer;
    } else {
        Log::Error("Traffic car {0}: the template settings name no traffic layer", gameObject()->name());
    }
    // The trigger volume is itself a direct child and has just been given the traffic layer, so
    // its own layer must be set after that loop.
    if (BoxCollider* trigger = triggerCollider.get()) {
        int volumeLayer = LayerMask::NameToLayer("TrafficCarVolume");
        if (volumeLayer >= 0)
            trigger->gameObject()->layer = volumeLayer;
        else
            Log::Error("Traffic car {0}: the project has no layer \"TrafficCarVolume\"",
                       gameObject()->name());
    }
}

void KX_TrafficCar::Start() {
    // SpeedUp runs every 4 seconds. The lane timer draws its delay and period separately for each
    // car, so cars do not all change lanes in unison.
    InvokeRepeating("SpeedUp", 4, 4);
    float first = static_cast<float>(Random::Range(15, 45));
    float period = static_cast<float>(Random::Range(15, 45));
    InvokeRepeating("ChangeLines", first, period);
}

// Returns a used car to a fresh state, dropping its leftover motion, crash and blinkers. The top
// speed is drawn anew: a base of 60 gives something from 60 to 90.
void KX_TrafficCar::OnReAligned() {
    spawnProtection = 0;
    crashed = false;
    if (Rigidbody* rb = rigid.get()) {
        rb->velocity = Vector3::zero();
        rb->angularVelocity = Vector3::zero();
    }
    changingLines = ChangingLines::Straight;
    signalsOn = SignalsOn::Off;
    maximumSpeed = Random::Range(_maximumSpeed, 1.5f * _maximumSpeed);
    distance = 50;
}

// Nothing resets the gap when the car ahead leaves the trigger, so this timer does. If that car is
// still there, the next OnTriggerStay writes the real gap again.
void KX_TrafficCar::SpeedUp() {
    distance = 50;
}

void KX_TrafficCar::ChangeLines() {
    // A change under way is not replaced. A wish for a lane beyond the road's edge is accepted
    // here and dropped in FixedUpdate.
    if (changingLines != ChangingLines::Straight) return;
    changingLines = Random::Range(0, 2) == 0 ? ChangingLines::Left : ChangingLines::Right;
}

void KX_TrafficCar::OnTriggerStay(Collider& other) {
    // Skips the look-ahead boxes of other cars, so that only solid bodies count as an obstacle.
    if (other.isTrigger) return;
    int layer = other.gameObject()->layer;
    if (layer < 0 || layer >= 32 || trafficMask_ != (1 << layer)) return;
    distance = Vector3::Distance(transform()->position(), other.transform()->position());
}

void KX_TrafficCar::OnCollisionEnter(const Collision&) {
    // Contacts in the first half second after a placement do not count as a crash, and later hits
    // on a crashed car change nothing.
    if (crashed || spawnProtection < 0.5f) return;
    signalsOn = SignalsOn::All;
    crashed = true;
}

void KX_TrafficCar::FixedUpdate() {
    float dt = Time::deltaTime();
    spawnProtection += dt;

    if (!crashed) {
        // The clear-road gap of 50 gives 0.8 of maximumSpeed, a gap of 30 gives 0.4, and 10 or
        // less stops the car.
        desiredSpeed = maximumSpeed * Mathf::Clamp01((distance - 10) / 50);
        desiredSpeed = Mathf::Clamp(desiredSpeed, 0.0f, maximumSpeed);
    } else {
        // Fades the speed instead of cutting it: with steps of 0.02 s each one takes 2 percent,
        // leaving about 36 percent after a second.
        desiredSpeed = desiredSpeed + (0 - desiredSpeed) * Mathf::Clamp01(dt);
    }
    brakingOn = distance < 50;

    KX_GamePlayHandler* gph = GamePlay();
    bool twoWay = gph && gph->mode == KX_GamePlayHandler::Mode::TwoWay;
    Transform* t = transform();
    Quaternion rotation = t->rotation();
    if (!crashed && !twoWay) {
        // Writing an unchanged rotation would still count as a move of the body for the physics.
        Quaternion target = steeringAngle;
        if (rotation.x != target.x || rotation.y != target.y || rotation.z != target.z ||
            rotation.w != target.w) {
            rotation = Quaternion::Lerp(rotation, target, dt * 3);
            t->SetRotation(rotation);
        }
    }

    if (Rigidbody* rb = rigid.get()) {
        // The velocity is pulled towards the body's heading, so yaw alone steers the car and
        // sideways drift dies out. The rotation from this same step is used.
        rb->velocity = SlerpVector(rb->velocity, rotation * Vector3::forward() * desiredSpeed, dt * 3);
        rb->angularVelocity = SlerpVector(rb->angularVelocity, Vector3::zero(), dt * 10);
    }

    // A crashed car leaves here, which also keeps its hazard lights on, as the lane code below
    // would switch them off.
    if (crashed || twoWay) return;

    KX_TrafficPooling* pool = Pool();
    int lanes = pool ? pool->laneCount() : 0;
    // Without lanes the clamp below would have an upper bound of -1 and LaneX no valid index.
    if (lanes == 0) {
        changingLines = ChangingLines::Straight;
        steeringAngle = Quaternion::identity();
        return;
    }
    currentLine = Mathf::Clamp(currentLine, 0, lanes - 1);
    float x = t->position().x;
    switch (changingLines) {
        case ChangingLines::Straight:
            steeringAngle = Quaternion::identity();
            break;
        // Lanes are numbered towards larger x. The change counts as done half a metre early, so a
        // lane at x = 3.5 is reached at 3.0, because the car still drifts while it straightens.
        // The heading goes back to straight in the next step.
        case ChangingLines::Right:
            if (currentLine >= lanes - 1) {
                changingLines = ChangingLines::Straight;
            } else if (x >= pool->LaneX(currentLine + 1) - 0.5f) {
                signalsOn = SignalsOn::Off;
                currentLine += 1;
                changingLines = ChangingLines::Straight;
            } else {
                signalsOn = SignalsOn::Right;
                // Five degrees of yaw turn about 9 percent of the speed sideways, roughly 1.7 m/s
                // at 20 m/s.
                steeringAngle = Quaternion::Euler(0, 5, 0);
            }
            break;
        case ChangingLines::Left:
            if (currentLine <= 0) {
                changingLines = ChangingLines::Straight;
            } else if (x <= pool->LaneX(currentLine - 1) + 0.5f) {
                signalsOn = SignalsOn::Off;
                currentLine -= 1;
                changingLines = ChangingLines::Straight;
            } else {
                signalsOn = SignalsOn::Left;
                steeringAngle = Quaternion::Euler(0, -5, 0);
            }
            break;
    }
}

void KX_TrafficCar::Update() {
    // Both only change what is drawn: lamp glow and wheel spin.
    if (engine::Application::nothingDraws()) return;
    UpdateLamps();
    UpdateWheels();
}

// Blinkers are lit for the first half of a one-second cycle. While one side blinks, the lamps of
// the other side keep their last intensity, which is 0 after a frame spent in Off.
void KX_TrafficCar::UpdateLamps() {
    float dt = Time::deltaTime();
    signalTimer += dt;
    for (auto& ref : signalLights) {
        if (Light* lamp = ref.get()) {
            bool on = signalTimer < 0.5f;
            // The lamp's side (its place across the car) only matters while one side blinks.
            auto x = [lamp] { return lamp->transform()->localPosition().x; };
            switch (signalsOn) {
                case SignalsOn::Off:
                    lamp->intensity = 0;
                    break;
                case SignalsOn::Left:
                    if (x() < 0) lamp->intensity = on ? 1.0f : 0.0f;
                    break;
                case SignalsOn::Right:
                    if (x() > 0) lamp->intensity = on ? 1.0f : 0.0f;
                    break;
                case SignalsOn::All:
                    lamp->intensity = on ? 1.0f : 0.0f;
                    break;
            }
        }
        if (signalTimer >= 1) signalTimer = 0;
    }
    for (auto& ref : headLights)
        if (Light* lamp = ref.get()) lamp->intensity = headlightsOn ? 1.0f : 0.0f;
    // These lamps double as tail lights: full when braking, 0.6 with the headlights on, otherwise
    // dark.
    for (auto& ref : brakeLights)
        if (Light* lamp = ref.get()) lamp->intensity = brakingOn ? 1.0f : (headlightsOn ? 0.6f : 0.0f);
}

// The spin follows desiredSpeed and not the body's real velocity, so the wheels stand still when
// the target speed is 0, even if the car is still sliding.
void KX_TrafficCar::UpdateWheels() {
    float dt = Time::deltaTime();
    for (auto& ref : wheelModels) {
        // The angle wraps at a full turn so that it keeps its precision on a long race.
        wheelRotation = std::fmod(wheelRotation + desiredSpeed * 20 * dt, 360.0f);
        if (Transform* wheel = ref.get())
            wheel->SetLocalRotation(Quaternion::AngleAxis(wheelRotation, Vector3::right()));
    }
}
