/*
 * Keeps the player car's race record and decides when the car is finished. Update adds up
 * distance, score, speed and lane times and runs the bomb, FixedUpdate looks for near misses, and
 * collisions lower the health. Counting needs the race controller's gameStarted flag and stops at
 * gameOver. A reached objective, a crash and a spent bomb all end in GameOver, which stores the
 * drive time, pays out, tells the listeners and then saves progress.
 */
#include "game/race/KX_PlayerHandler.h"

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/core/FindCached.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_CreateAudioSource.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_UIGameplayPanel.h"
#include "game/race/OverTakeCounterUI.h"

namespace {

constexpr float kScorePerKmhSecond = 0.05f;
constexpr float kComboResetSeconds = 3.0f;
constexpr float kBombSpeed = 150.0f;
constexpr float kBombRefillPerSecond = 5.0f;
constexpr float kBombDrainPerSecond = 10.0f;
constexpr float kBombHitFactor = 3.0f;
constexpr int kHitDamage = 15;
// From 100, five hard hits at 15 each leave 85, 70, 55, 40 and 25. The sixth finds 25, below 26,
// and crashes the car.
constexpr int kLastHitHealth = 26;  // a hard hit below this health crashes the car
constexpr float kProbeLength = 2.0f;
constexpr float kGroundProbeLength = 10.0f;
constexpr const char* kMissionFailSound = "mission fail sound-9c6840f5-241f-41e4-bbbf-4eddf3fe84a0";

std::shared_ptr<const KX_MolvaneProperties> Settings() {
    return KX_MolvaneProperties::Instance();
}

// Points of a near miss at a combo: 100 up to a combo of 1, then combo / 1.5 hundreds, at most 2000.
float NearMissPoints(int combo) {
    // A combo of 2 gives 1.33 and so about 133 points, 3 gives 200, and the cap of 2000 is reached
    // at 30.
    float p = static_cast<float>(combo) / 1.5f;
    return p < 1.0f ? 100.0f : std::min(p, 20.0f) * 100.0f;
}

}  // namespace

KX_PlayerHandler* KX_PlayerHandler::Instance() {
    return engine::FindCached(_instance);
}

// False when there is no race controller, as in the garage.
bool KX_PlayerHandler::gameStarted() const {
    auto* gph = KX_GamePlayHandler::Instance();
    return gph && gph->gameStarted;
}

// This getter and those below return 0 when the settings are not loaded. A speed limit of 0 then
// lets any forward speed count, and a money rate of 0 pays nothing.
int KX_PlayerHandler::minimumSpeedForGainScore() const {
    auto s = Settings();
    return s ? s->_minimumSpeedForGainScore : 0;
}
int KX_PlayerHandler::minimumSpeedForHighSpeed() const {
    auto s = Settings();
    return s ? s->_minimumSpeedForHighSpeed : 0;
}
int KX_PlayerHandler::minimumCollisionForGameOver() const {
    auto s = Settings();
    return s ? s->_minimumCollisionForGameOver : 0;
}
int KX_PlayerHandler::totalDistanceMoneyMP() const {
    auto s = Settings();
    return s ? s->_totalDistanceMoneyMP : 0;
}
int KX_PlayerHandler::totalNearMissMoneyMP() const {
    auto s = Settings();
    return s ? s->_totalNearMissMoneyMP : 0;
}
int KX_PlayerHandler::totalOverspeedMoneyMP() const {
    auto s = Settings();
    return s ? s->_totalOverspeedMoneyMP : 0;
}
int KX_PlayerHandler::totalOppositeDirectionMP() const {
    auto s = Settings();
    return s ? s->_totalOppositeDirectionMP : 0;
}

// ---- creation and enabling -----------------------------------------------------------------------

void KX_PlayerHandler::Awake() {
    // Invoke finds these methods by their text names, so the names here must match the ones passed
    // in BoostEngine and in the slow-down pick-up.
    RegisterMethod("ResetEngineTorque", [this] { ResetEngineTorque(); });
    RegisterMethod("RestartEngine", [this] { RestartEngine(); });

    carController = GetComponent<engine::VehicleController>();
    rigid = GetComponent<engine::Rigidbody>();
    if (rigid) {
        rigid->drag = 0;
        rigid->angularDrag = 0.1f;
    }
    // The hook gets this object, so it must come after the controller and the body have been
    // looked up.
    if (applyUpgradeCaps) applyUpgradeCaps(*this);
    // The stored total is loaded once, grows in Update and is written back only in GameOver. A
    // race left before its end does not add to it.
    totalDriveTime = engine::Prefs::GetFloat(SaveKeys::kTotalDrive, 0);
}

void KX_PlayerHandler::OnEnable() {
    Collectable::OnCollectableCollected.Add(this, &KX_PlayerHandler::Collectable_OnCollectableCollected);
    // The race controller answers by taking control away through carController, which is why Awake
    // has to fill that pointer first.
    OnPlayerSpawned.Invoke(this);

    // Only a race starts the engine: the garage shows the same cars with the engine off.
    if (carController && !carController->engineRunning && KX_GamePlayHandler::Instance())
        carController->StartEngine();

    // One horn per car, however often the car is enabled.
    if (!hornSource) {
        auto settings = Settings();
        hornSource = KX_CreateAudioSource::NewAudioSource(gameObject(), "Horn", 10, 100, 1.0f,
                                                          settings ? settings->hornClip.get() : nullptr, true,
                                                          false, false);
    }
    CheckGroundGap();
}

void KX_PlayerHandler::OnDisable() {
    Collectable::OnCollectableCollected.Remove(this, &KX_PlayerHandler::Collectable_OnCollectableCollected);
}

void KX_PlayerHandler::Start() {
    if (carController) carController->useNitro = true;
    auto* gph = KX_GamePlayHandler::Instance();
    // Reads the level that the race controller chose in its own Awake.
    if (gph && gph->CareerObjectivesActive() && gph->theLevel && gph->theLevel->nearMisses &&
        gph->overTakeCounterUI) {
        gph->overTakeCounterUI->Show();
    }
    // The smoke stays off until Update sees a health of 50 or less.
    if (smokeParticles) smokeParticles->Stop();
}

// Sets the car's height so that a wheel rests on the ground below it with its suspension half
// used. With no wheel, or no ground within 10 m, the car stays where it is.
void KX_PlayerHandler::CheckGroundGap() {
    auto* wheel = GetComponentInChildren<engine::WheelCollider>();
    if (!wheel) return;
    engine::Vector3 wheelPos = wheel->transform()->position();
    // The car's own colliders are not ground.
    auto hits = engine::Physics::RaycastAll(wheelPos, engine::Vector3::down(), kGroundProbeLength,
                                            engine::Physics::DefaultRaycastLayers,
                                            engine::QueryTriggerInteraction::Ignore);
    for (const auto& hit : hits) {
        if (hit.collider && hit.collider->attachedRigidbody() &&
            hit.collider->attachedRigidbody() == rigid.get())
            continue;
        engine::Vector3 pos = transform()->position();
        // Ground height, plus the gap from car origin to wheel centre, plus radius, plus half the
        // suspension. With ground at 0, the car at 1.0, the wheel at 0.6, a radius of 0.35 and a
        // suspension of 0.2, y becomes 0.4 + 0.35 + 0.1 = 0.85.
        pos.y = hit.point.y + std::fabs(pos.y - wheelPos.y) + wheel->radius + wheel->suspensionDistance / 2;
        transform()->SetPosition(pos);
        return;
    }
}

// ---- each frame ------------------------------------------------------------------------------------

void KX_PlayerHandler::Update() {
    const float dt = engine::Time::deltaTime();
    // This timer and the drive time run before the guard below, so they also advance before the
    // start and after the race end.
    if (collisionCooldownTimer > 0) collisionCooldownTimer -= dt;
    totalDriveTime += dt;

    auto* gph = KX_GamePlayHandler::Instance();
    if (!gph || gameOver || !gph->gameStarted) return;

    speed = carController ? carController->speed() : 0;

    // Distance counts what the car drove from its first counted frame on; moves of the world under
    // the car are taken out by OnOriginShifted.
    engine::Vector3 position = transform()->position();
    // The first counted frame adds nothing. Without this the stretch rolled before the start would
    // count as one jump.
    if (!distanceStarted_) {
        previousPosition = position;
        distanceStarted_ = true;
    }
    // Metres to kilometres: a frame that moves the car 1 m adds 0.001.
    distance += (position - previousPosition).magnitude() / 1000.0f;
    previousPosition = position;

    // At a speed of 200 this is 10 points per second, whatever the frame rate.
    if (speed >= minimumSpeedForGainScore()) score += speed * dt * kScorePerKmhSecond;
    // The current value is the unbroken stretch and restarts when the speed drops. The total keeps
    // growing and is what GameOver pays for.
    if (speed >= minimumSpeedForHighSpeed()) {
        highSpeedCurrent += dt;
        highSpeedTotal += dt;
    } else {
        highSpeedCurrent = 0;
    }

    // With 15 lost per hit the smoke starts at the fourth hit, at a health of 40. The isPlaying
    // test keeps it from being restarted each frame.
    if (carHealth <= 50 && smokeParticles && !smokeParticles->isPlaying()) smokeParticles->Play();
    if (auto* hud = KX_UIGameplayPanel::Instance(); hud && hud->healthSlider)
        hud->healthSlider->SetValue(static_cast<float>(carHealth));

    // Negative x is the oncoming side, which counts only in two-way mode and from half the
    // high-speed limit on.
    if (speed >= minimumSpeedForHighSpeed() * 0.5f && position.x <= 0 &&
        gph->mode == KX_GamePlayHandler::Mode::TwoWay) {
        opposideDirectionCurrent += dt;
        opposideDirectionTotal += dt;
    } else {
        opposideDirectionCurrent = 0;
    }

    comboTime += dt;

    if (gph->mode == KX_GamePlayHandler::Mode::Bomb) {
        // The bomb is armed the first time the speed passes 150, and before that slow driving
        // costs nothing. Once armed it loses 10 a second at or below 150 and gains 5 above, so a
        // full bomb lasts 10 s and takes 20 s to refill.
        if (speed > kBombSpeed) {
            if (!bombTriggered)
                bombTriggered = true;
            else
                bombHealth += kBombRefillPerSecond * dt;
        }
        if (speed <= kBombSpeed && bombTriggered) bombHealth -= kBombDrainPerSecond * dt;
        // Hits lower bombHealth between frames and can take it below 0. The clamp brings it back
        // into range before the test for the explosion.
        bombHealth = engine::Mathf::Clamp(bombHealth, 0.0f, 100.0f);
        if (bombHealth <= 0) {
            auto settings = Settings();
            const engine::Prefab* effect = settings ? settings->explosionEffect.get() : nullptr;
            if (effect)
                engine::Instantiate(*effect, position, transform()->rotation());
            else
                engine::Log::Warning("The bomb's explosion effect \"{0}\" is not registered",
                                     settings ? settings->explosionEffect.name : std::string());
            // A kinematic body is no longer moved by forces, so the wreck stays at the explosion.
            if (rigid) rigid->isKinematic = true;
            GameOver().Forget();
            return;
        }
    }

    // CheckNearMiss sets comboTime to 0, so the combo lasts as long as the next near miss comes
    // within three seconds.
    if (comboTime >= kComboResetSeconds) combo = 0;

    CheckStatus();
}

// Must be called with the same offset that moves the car. A shift of -1000 takes a car from z =
// 1005 to 5 and the start line from 0 to -1000, so metresPastStartLine still gives 1005. Without
// the first line the shift would count as a kilometre driven.
void KX_PlayerHandler::OnOriginShifted(engine::Vector3 offset) {
    previousPosition += offset;
    startLineZ_ += offset.z;
}

float KX_PlayerHandler::metresPastStartLine() const {
    return transform()->position().z - startLineZ_;
}

// Puts a car that has nearly stopped, left the road sideways or fallen back on the middle of the
// road: 10 m further on, 2 m up, facing forward and rolling at 20 m/s. Duels are left out, as are
// kinematic cars and the time before the start, when a standing car is normal.
void KX_PlayerHandler::CheckStatus() {
    if (GameData::SelectedGameMode() == GameData::GameMode::PVP) return;
    if (rigid && rigid->isKinematic) return;
    if (!gameStarted()) return;
    engine::Vector3 p = transform()->position();
    if (speed < 5 || std::fabs(p.x) > 10 || std::fabs(p.y) > 10) {
        transform()->SetPositionAndRotation({0, 2, p.z + 10}, engine::Quaternion::identity());
        if (rigid) {
            // The spin has to go as well, or the car would keep turning after being set straight.
            rigid->angularVelocity = engine::Vector3::zero();
            rigid->velocity = {0, 0, 20};
        }
    }
}

// ---- each physics step -------------------------------------------------------------------------------

void KX_PlayerHandler::FixedUpdate() {
    auto* gph = KX_GamePlayHandler::Instance();
    if (gph && !gameOver && gph->gameStarted) CheckNearMiss();
}

// Counts a near miss when a traffic car leaves a side probe, not when it enters. Each side
// remembers that it has seen a car, and the first step with an empty probe turns this into points.
void KX_PlayerHandler::CheckNearMiss() {
    // No near miss is counted while the car touches traffic or during the cooldown after a
    // contact.
    if (isColliding || collisionCooldownTimer > 0) return;
    auto settings = Settings();
    // Without settings the mask is empty and the probes hit nothing.
    const int mask = settings ? settings->trafficCarsLayer.value : 0;
    engine::Transform* com = carController && carController->centerOfMassTransform
                                 ? carController->centerOfMassTransform.get()
                                 : transform();
    const engine::Vector3 origin = com->position();
    const engine::Vector3 right = transform()->right();

    struct Probe {
        KX_UIDynamicScoreDisplayer::Side side;
        engine::Vector3 direction;
        std::optional<std::string>* seen;
    };
    const Probe probes[] = {
        {KX_UIDynamicScoreDisplayer::Side::Left, right * -1.0f, &currentTrafficCarNameLeft},
        {KX_UIDynamicScoreDisplayer::Side::Right, right, &currentTrafficCarNameRight},
    };
    // The sides are independent: passing between two cars can raise the combo twice in one step.
    for (const Probe& probe : probes) {
        auto hit = engine::Physics::Raycast(origin, probe.direction, kProbeLength, mask,
                                            engine::QueryTriggerInteraction::Ignore);
        if (hit && hit->collider && !hit->collider->isTrigger) {
            *probe.seen = hit->collider->gameObject()->name();
            // The stored name is simply replaced, so two cars that follow each other without an
            // empty step between them count as one near miss.
            continue;
        }
        if (!probe.seen->has_value()) continue;
        // A car passed too slowly earns nothing, but the memory below is cleared all the same.
        if (speed > minimumSpeedForGainScore()) {
            ++combo;
            if (combo >= maxCombo) maxCombo = combo;
            ++nearMisses;
            comboTime = 0;
            float points = NearMissPoints(combo);
            score += points;
            // Listeners get whole points, 133 for a combo of 2, while the score keeps the
            // fraction.
            OnNearMiss.Invoke(this, static_cast<int>(points), probe.side);
        }
        probe.seen->reset();
    }
}

// ---- contacts -------------------------------------------------------------------------------------

void KX_PlayerHandler::OnCollisionEnter(const engine::Collision& collision) {
    auto settings = Settings();
    const engine::LayerMask traffic = settings ? settings->trafficCarsLayer : engine::LayerMask();
    const int layer = collision.gameObject ? collision.gameObject->layer : 0;
    // Set for even the lightest touch of traffic, before the strength is tested, because any
    // contact rules out a near miss.
    if (traffic.Contains(layer)) isColliding = true;

    auto* gph = KX_GamePlayHandler::Instance();
    if (!gph) return;
    // An impulse of 12000 becomes an impact of 12, the scale that the settings' limit uses.
    const float impact = collision.impulse.magnitude() / 1000.0f;
    if (impact < minimumCollisionForGameOver()) return;

    // A hard hit on anything breaks the combo, but only traffic costs health.
    combo = 0;
    if (traffic.value != (1 << layer)) return;
    // Listeners receive the health before this hit is taken off.
    OnCarHit.Invoke(carHealth);
    if (gph->mode == KX_GamePlayHandler::Mode::Bomb) {
        // An impact of 12 costs 36. Update notices when the bomb is spent.
        bombHealth -= kBombHitFactor * impact;
    } else if (carHealth < kLastHitHealth) {
        engine::Log::Info("--------------Current Health--000---");
        GameFailed(LevelFailedReason::CRASHED);
    } else {
        carHealth -= kHitDamage;
    }
}

// The cooldown starts when contact ends, so a long scrape does not use it up.
void KX_PlayerHandler::OnCollisionExit(const engine::Collision& collision) {
    auto settings = Settings();
    const int layer = collision.gameObject ? collision.gameObject->layer : 0;
    if (settings && settings->trafficCarsLayer.Contains(layer)) {
        collisionCooldownTimer = collisionCooldownDuration;
        isColliding = false;
    }
}

void KX_PlayerHandler::SetSteeringType(engine::VehicleController::SteeringType type) {
    if (carController) carController->steeringType = type;
}

// ---- pick-ups -------------------------------------------------------------------------------------

void KX_PlayerHandler::Collectable_OnCollectableCollected(Collectable::Type type) {
    switch (type) {
        case Collectable::Type::SPEEDUP:
            BoostEngine();
            break;
        case Collectable::Type::SLOWDOWN:
            // The brake is held as well as the engine stopped, so that the car does not coast.
            // RestartEngine releases the hold after the delay.
            if (carController) {
                carController->KillEngine();
                carController->brakeInput = 1;
                carController->brakeHold = true;
            }
            Invoke("RestartEngine", engineRestartDelay);
            break;
        case Collectable::Type::REPAIR:
            if (carController) carController->Repair();
            RepairVechicle();
            break;
    }
}

// Multiplies the torque now and divides it by the same factor later, so overlapping boosts stack
// and each reset takes off one. speedUpMultiplier must not be 0 or change while a boost runs, or
// the old torque does not come back.
void KX_PlayerHandler::BoostEngine() {
    if (carController) carController->maxEngineTorque *= speedUpMultiplier;
    Invoke("ResetEngineTorque", speedUpDuration);
}

void KX_PlayerHandler::ResetEngineTorque() {
    if (carController) carController->maxEngineTorque /= speedUpMultiplier;
}

void KX_PlayerHandler::RestartEngine() {
    if (!carController) return;
    carController->brakeInput = 1;
    carController->StartEngine();
    carController->brakeHold = false;
}

// The smoke may start again later, as soon as the health is back at 50 or below.
void KX_PlayerHandler::RepairVechicle() {
    carHealth = 100;
    if (smokeParticles) smokeParticles->Stop();
}

// ---- race end ---------------------------------------------------------------------------------------

engine::Task<> KX_PlayerHandler::GameOver() {
    // Objectives, a crash and the bomb can all call this. The latch lets the first call through,
    // so a race is paid once.
    if (gameOver) co_return;
    co_await engine::BindTo(this);
    gameOver = true;
    // The profile shows the drive time; the race end is where it is kept.
    engine::Prefs::SetFloat(SaveKeys::kTotalDrive, totalDriveTime);
    if (carController) {
        carController->canControl = false;
        carController->engineRunning = false;
    }

    // The rates come from a settings asset: a huge one pays the most a balance holds, never a
    // wrapped (negative) sum.
    auto cash = [](float amount, int rate) {
        // Rounded down after the multiplication, so fractions still pay: 1.25 km at a rate of 50
        // is 62.5 and gives 62.
        return engine::Mathf::SaturatingFromDouble(std::floor(amount * static_cast<float>(rate)));
    };
    Scores sums{
        cash(distance, totalDistanceMoneyMP()),
        engine::Mathf::SaturatingMul(nearMisses, totalNearMissMoneyMP()),
        cash(highSpeedTotal, totalOverspeedMoneyMP()),
        cash(opposideDirectionTotal, totalOppositeDirectionMP()),
    };
    // Before tutorial stage 2 nothing is paid, yet the listeners below still get the sums.
    if (UserData::TutorialComplete() >= 2)
        for (int sum : sums)
            KX_API::AddCurrency(sum);

    // Listeners run before OnGameOver, so they still see the old experience and cleared-level
    // count.
    OnPlayerDied.Invoke(this, sums, _levelFailedReason);
    co_await OnGameOver();
}

engine::Task<> KX_PlayerHandler::OnGameOver() {
    co_await engine::BindTo(this);
    // A crash sets hasFailed beforehand and so brings neither experience nor progress.
    if (!hasFailed) {
        engine::Prefs::SetInt(
            SaveKeys::kExperience,
            engine::Mathf::SaturatingAdd(engine::Prefs::GetInt(SaveKeys::kExperience, 0), 130));
        if (auto* gph = KX_GamePlayHandler::Instance()) {
            const int index = gph->selectedLevel_index;
            engine::GameAnalytics::LogProgression(engine::ProgressionStatus::Complete, "Highway",
                                                  "Level" + std::to_string(index));
            // Progress belongs to career levels only: never a trial drive, free play or duel, and
            // the count of cleared levels never goes down.
            if (gph->IsCareerLevelRace() && !gph->theLevel->alreadyCleared) {
                // The count is the index plus one: clearing index 4 with 3 saved stores 5, while a
                // saved 7 stays 7.
                const int cleared = std::max(engine::Prefs::GetInt(SaveKeys::kComplete, 0), index + 1);
                engine::Prefs::SetInt(SaveKeys::kComplete, cleared);
                UserData::SetLevelCompleted(true);
                OnLevelCompleteForTheFirstTime.Invoke();
            }
        }
    }
    co_await engine::Yield();
}

// The reason and hasFailed must be set before GameOver runs, because it passes the reason to the
// listeners and OnGameOver reads the flag.
void KX_PlayerHandler::GameFailed(LevelFailedReason reason) {
    if (gameOver) return;
    _levelFailedReason = reason;
    hasFailed = true;
    engine::AudioManager::Play(kMissionFailSound, 1, 1.0f);
    GameOver().Forget();
}
