// The race logic on the player's car: speed, distance, score, near misses, combo, health, the bomb
// of the bomb mode, stuck recovery, the duel pick-ups and the race end with its cash sums.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/vehicle/VehicleController.h"
#include "game/race/Collectable.h"
#include "game/race/KX_UIDynamicScoreDisplayer.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace engine

class KX_PlayerHandler : public engine::Behaviour {
public:
    enum class LevelFailedReason { CRASHED = 0, TIMEOUT = 1, PVPLOSE = 2 };

    // The four cash sums of a race end: distance, near misses, high speed, wrong lane.
    using Scores = std::array<int, 4>;
    using onPlayerSpawned = std::function<void(KX_PlayerHandler*)>;
    using onNearMiss = std::function<void(KX_PlayerHandler*, int, KX_UIDynamicScoreDisplayer::Side)>;
    using onPlayerDied = std::function<void(KX_PlayerHandler*, Scores, LevelFailedReason)>;

    // ---- events (class-wide) -------------------------------------------------------------------
    // Every time a car is enabled, before its engine is started.
    static inline engine::Event<KX_PlayerHandler*> OnPlayerSpawned;
    // In the physics step, once per counted near miss: points truncated, side passed.
    static inline engine::Event<KX_PlayerHandler*, int, KX_UIDynamicScoreDisplayer::Side> OnNearMiss;
    // On a hard traffic hit, with the health before the hit.
    static inline engine::Event<int> OnCarHit;
    // Once per race end, success or failure, after the wallet credits. On a success the reason
    // reads CRASHED: test hasFailed first.
    static inline engine::Event<KX_PlayerHandler*, Scores, LevelFailedReason> OnPlayerDied;
    // After a career level was cleared for the first time and the progress keys were written.
    static inline engine::Event<> OnLevelCompleteForTheFirstTime;

    // The cached car; when none is cached (or it was destroyed), the first one in the scene.
    static KX_PlayerHandler* Instance();

    // ---- settings and state --------------------------------------------------------------------
    float engineRestartDelay = 1.0f;
    bool hasFailed = false;
    int carHealth = 100;
    engine::Ref<engine::ParticleSystem> smokeParticles;  // scene data
    engine::Ref<engine::ParticleSystem> windParticles;   // scene data; the race camera drives it
    engine::Ref<engine::VehicleController> carController;
    engine::Ref<engine::Rigidbody> rigid;
    float maxEngineTorque = 300;
    float maxBrakeTorque = 2000;
    float maxHandlingStrength = 0.1f;
    float maxSpeed = 360;

    bool gameOver = false;
    float score = 0;
    int combo = 0;
    int maxCombo = 0;
    float speed = 0;     // km/h, copied each counted frame
    float distance = 0;  // km
    float highSpeedCurrent = 0;
    float highSpeedTotal = 0;
    float opposideDirectionCurrent = 0;
    float opposideDirectionTotal = 0;
    bool isColliding = false;
    float collisionCooldownTimer = 0;
    static constexpr float collisionCooldownDuration = 0;
    float totalDriveTime = 0;
    engine::Vector3 previousPosition;
    std::optional<std::string> currentTrafficCarNameLeft;
    std::optional<std::string> currentTrafficCarNameRight;
    int nearMisses = 0;
    float comboTime = 0;
    bool bombTriggered = false;
    float bombHealth = 100;
    engine::Ref<engine::AudioSource> hornSource;
    float speedUpDuration = 5;
    float speedUpMultiplier = 20;

    // ---- properties ----------------------------------------------------------------------------
    // The race controller's started flag (false without a controller).
    bool gameStarted() const;
    // The template settings' thresholds and cash multipliers, read on each access (0 without them).
    int minimumSpeedForGainScore() const;
    int minimumSpeedForHighSpeed() const;
    int minimumCollisionForGameOver() const;
    int totalDistanceMoneyMP() const;
    int totalNearMissMoneyMP() const;
    int totalOverspeedMoneyMP() const;
    int totalOppositeDirectionMP() const;
    LevelFailedReason levelFailedReason() const { return _levelFailedReason; }

    // ---- operations ----------------------------------------------------------------------------
    // Stores the steering type in the vehicle controller (slow motion switches it).
    void SetSteeringType(engine::VehicleController::SteeringType type);
    // Ends the race, once; callers do not wait for it.
    engine::Task<> GameOver();
    // Ends the race in failure (nothing when it already ended).
    void GameFailed(LevelFailedReason reason);
    void Collectable_OnCollectableCollected(Collectable::Type type);
    void BoostEngine();
    void ResetEngineTorque();
    void RestartEngine();
    void RepairVechicle();
    void CheckNearMiss();
    void CheckStatus();
    void CheckGroundGap();
    // The progress step of the race end.
    engine::Task<> OnGameOver();
    // The world was moved under the car by `offset` (the floating origin): the move is not driven
    // distance. Call it in the same frame as the move, before or after this car's Update.
    void OnOriginShifted(engine::Vector3 offset);
    // How far along the road (z) the car is past the race's start line (z = 0 when the scene loaded;
    // origin shifts are taken out).
    float metresPastStartLine() const;

    // ---- callbacks -----------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // Hands the caps of the car's upgrade parts to them when a car is created. The upgrade parts
    // live above the race in the build order, so they install this hook themselves.
    static inline std::function<void(KX_PlayerHandler&)> applyUpgradeCaps;

private:
    static inline engine::Ref<KX_PlayerHandler> _instance;
    LevelFailedReason _levelFailedReason = LevelFailedReason::CRASHED;
    bool distanceStarted_ = false;  // previousPosition holds a counted frame's position
    float startLineZ_ = 0;          // the start line's z after the origin shifts so far
};
