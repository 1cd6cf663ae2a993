// One traffic car: follows its lane at its own top speed, slows down behind another traffic car,
// changes lane now and then with its signal lights on, shows head and brake lights, and once hit
// switches its hazard lights on and rolls to a stop.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Collider;
class Light;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine
class KX_GamePlayHandler;
class KX_TrafficPooling;

class KX_TrafficCar : public engine::Behaviour {
public:
    enum class ChangingLines { Straight = 0, Right = 1, Left = 2 };
    enum class SignalsOn { Off = 0, Right = 1, Left = 2, All = 3 };

    engine::Ref<KX_GamePlayHandler> KX_GamePlayHandlerInstance;
    engine::Ref<KX_TrafficPooling> KX_TrafficPoolingInstance;
    engine::Ref<engine::Rigidbody> rigid;
    bool crashed = false;
    engine::Ref<engine::BoxCollider> bodyCollider;  // scene data; else the first box among the children
    engine::Ref<engine::BoxCollider> triggerCollider;
    ChangingLines changingLines = ChangingLines::Straight;
    int currentLine = 0;
    float maximumSpeed = 10;   // m/s, drawn anew at every move ahead
    float _maximumSpeed = 10;  // m/s, the template's top speed
    float desiredSpeed = 0;
    float distance = 50;  // gap to the traffic car ahead, or 50 when reset
    engine::Quaternion steeringAngle = engine::Quaternion::identity();
    std::vector<engine::Ref<engine::Transform>> wheelModels;  // scene data
    float wheelRotation = 0;
    std::vector<engine::Ref<engine::Light>> headLights;    // scene data
    std::vector<engine::Ref<engine::Light>> brakeLights;   // scene data
    std::vector<engine::Ref<engine::Light>> signalLights;  // scene data; side by the sign of local x
    bool headlightsOn = false;
    bool brakingOn = false;
    SignalsOn signalsOn = SignalsOn::Off;
    float signalTimer = 0;
    float spawnProtection = 0;         // game time since the car was last moved ahead
    engine::AudioClipPtr engineSound;  // scene data
    engine::Ref<engine::AudioSource> engineSoundSource;

    // Resets a car the pool has just moved ahead.
    void OnReAligned();
    // Timer entry points, called by name ("SpeedUp", "ChangeLines").
    void SpeedUp();
    void ChangeLines();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    KX_GamePlayHandler* GamePlay();
    KX_TrafficPooling* Pool();
    void UpdateLamps();
    void UpdateWheels();

    int trafficMask_ = 0;  // the template settings' traffic layer mask, read on creation
};
