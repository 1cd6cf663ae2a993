// A small race stage for the race logic tests: the race controller, a few levels, a test car that
// keeps the speed it is given (no gravity, no drag, engine off) and traffic boxes to pass or hit.
#pragma once

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/TheLevel.h"
#include "tests/support/EngineTest.h"

namespace race_test {

inline constexpr int kTrafficLayer = 8;  // "TrafficCar", the settings' traffic layer

// What the level list of a rig holds, one entry per level.
struct LevelSpec {
    bool twoWay = false;
    int nearMisses = 0;  // objective on when above 0
    float distance = 0;  // km; objective on when above 0
    int combo = 0;       // objective on when above 0
};

// Records every raise of the player car's events while it lives.
struct RaceEvents {
    struct Death {
        KX_PlayerHandler::Scores sums;
        KX_PlayerHandler::LevelFailedReason reason;
        bool failed;
    };
    std::vector<int> nearMissPoints;
    std::vector<KX_UIDynamicScoreDisplayer::Side> nearMissSides;
    std::vector<int> carHits;
    std::vector<Death> deaths;
    int firstClears = 0;
    int completeAtFirstClear = -1;

    RaceEvents() {
        tokens_[0] = KX_PlayerHandler::OnNearMiss.Add(
            [this](KX_PlayerHandler*, int p, KX_UIDynamicScoreDisplayer::Side s) {
                nearMissPoints.push_back(p);
                nearMissSides.push_back(s);
            });
        tokens_[1] = KX_PlayerHandler::OnCarHit.Add([this](int health) { carHits.push_back(health); });
        tokens_[2] =
            KX_PlayerHandler::OnPlayerDied.Add([this](KX_PlayerHandler* car, KX_PlayerHandler::Scores sums,
                                                      KX_PlayerHandler::LevelFailedReason r) {
                deaths.push_back({sums, r, car->hasFailed});
            });
        tokens_[3] = KX_PlayerHandler::OnLevelCompleteForTheFirstTime.Add([this] {
            ++firstClears;
            completeAtFirstClear = engine::Prefs::GetInt("Complete", 0);
        });
    }
    ~RaceEvents() {
        KX_PlayerHandler::OnNearMiss.Remove(tokens_[0]);
        KX_PlayerHandler::OnCarHit.Remove(tokens_[1]);
        KX_PlayerHandler::OnPlayerDied.Remove(tokens_[2]);
        KX_PlayerHandler::OnLevelCompleteForTheFirstTime.Remove(tokens_[3]);
    }

private:
    engine::EventToken tokens_[4]{};
};

class RaceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prepare();
    }
    // A new engine over a new, empty data folder: one case of a table starts from nothing.
    void FreshEngine() {
        engine.reset();
        caseDir_ = std::make_unique<testsupport::TempDir>();
        engine::EngineOptions o;
        o.dataDir = caseDir_->path().string();
        o.seed = 1;
        engine = std::make_unique<engine::Engine>(o);
        Prepare();
    }
    // The shipped template settings with some values changed, for the engines made from now on.
    // Thresholds that are whole multiples of 18 km/h (5 m/s) can be driven at exactly.
    void OverrideSettings(const nlohmann::json& changes) {
        auto j = engine::Resources::LoadJson(KX_MolvaneProperties::kResourceName);
        ASSERT_TRUE(j);
        j->update(changes);
        if (!assetsDir_) {
            assetsDir_ = std::make_unique<testsupport::TempDir>();
            previousRoot_ = engine::Resources::root();
        }
        std::ofstream(assetsDir_->file(std::string(KX_MolvaneProperties::kResourceName) + ".json"))
            << j->dump();
        engine::Resources::SetRoot(assetsDir_->path().string());
        FreshEngine();
    }
    // The next process over the same saved data (what was saved survives).
    void RestartKeepingData() {
        engine::Prefs::Save();
        engine.reset();
        engine::EngineOptions o;
        o.dataDir = caseDir_ ? caseDir_->path().string() : dir.path().string();
        o.seed = 1;
        engine = std::make_unique<engine::Engine>(o);
        Prepare();
    }
    void Prepare() {
        gph = nullptr;
        car = nullptr;
        vc = nullptr;
        body = nullptr;
        engine::LayerMask::SetLayerName(kTrafficLayer, "TrafficCar");
        settings = KX_MolvaneProperties::Instance();
        ASSERT_TRUE(settings) << "the template settings asset must load";
        UserData::SetTryNow(false);
        UserData::SetLevelCompleted(false);
        GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
        UserData::SetTutorialComplete(3);
    }
    void TearDown() override {
        if (assetsDir_) engine::Resources::SetRoot(previousRoot_);
        UserData::SetTryNow(false);
        UserData::SetLevelCompleted(false);
        GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }

    // The race controller with one level per entry of `specs` (a trial-drive level too). Prefs that it reads
    // at creation ("gametype", "SelectedLVL", "SelectedModeIndex", "Complete") are set before.
    KX_GamePlayHandler* MakeController(const std::vector<LevelSpec>& specs = {LevelSpec{}}) {
        // Components added to an active object wake at once, so the controller is filled in while
        // its object is inactive, like scene data, and wakes when it is activated.
        engine::GameObject* go = engine::GameObject::Create("GamePlayHandler");
        go->SetActive(false);
        engine::GameObject* levelRoot = engine::GameObject::Create("Levels");
        gph = go->AddComponent<KX_GamePlayHandler>();
        for (size_t i = 0; i < specs.size(); ++i) {
            auto* level = engine::GameObject::Create("TestLevel_" + std::to_string(i), levelRoot->transform())
                              ->AddComponent<TheLevel>();
            level->isTwoWay = specs[i].twoWay;
            level->nearMisses = specs[i].nearMisses > 0;
            level->totalnearMisses = specs[i].nearMisses;
            level->countDistance = specs[i].distance > 0;
            level->distanceToCover = specs[i].distance;
            level->closeCombo = specs[i].combo > 0;
            level->neededCombo = specs[i].combo;
            gph->levels.push_back(level);
        }
        gph->tryNowLevel =
            engine::GameObject::Create("TestTryNowLevel", levelRoot->transform())->AddComponent<TheLevel>();
        go->SetActive(true);
        return gph;
    }

    // A car that keeps the velocity it is given: no gravity, no drag, no wheels, engine off.
    KX_PlayerHandler* MakeCar(engine::Vector3 position = {1.75f, 1.0f, 0.0f}) {
        engine::GameObject* go = engine::GameObject::Create("TestCar");
        go->SetActive(false);
        go->transform()->SetPosition(position);
        body = go->AddComponent<engine::Rigidbody>();
        body->mass = 1300;
        body->useGravity = false;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {1.8f, 1.0f, 4.2f};
        vc = go->AddComponent<engine::VehicleController>();
        vc->runEngineAtAwake = false;
        vc->aeroDrag = 0;
        vc->downForce = 0;
        vc->steeringHelper = false;
        vc->tractionHelper = false;
        engine::GameObject* com = engine::GameObject::Create("CenterOfMass", go->transform());
        vc->centerOfMassTransform = com->transform();
        car = go->AddComponent<KX_PlayerHandler>();
        go->SetActive(true);
        if (gph) gph->playerCar = car;
        if (gph) vc->KillEngine();  // the race started it; the test car coasts
        return car;
    }

    // Sets the velocity along +z so that the vehicle controller reads exactly `kmh`.
    void SetSpeed(float kmh) {
        float v = kmh / 3.6f;
        for (int i = 0; i < 64; ++i) {
            body->velocity = {0, 0, v};
            float read = vc->speed();
            if (read == kmh) return;
            v = std::nextafter(v, read < kmh ? 1e9f : -1e9f);
        }
        body->velocity = {0, 0, kmh / 3.6f};
    }

    void StartRace() {
        ASSERT_TRUE(gph);
        gph->OnGameStart();
    }

    // A traffic car body beside the car (a box on the traffic layer).
    engine::GameObject* MakeTraffic(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->layer = kTrafficLayer;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        go->AddComponent<engine::BoxCollider>()->size = {0.5f, 1.0f, 4.0f};
        Park(go);
        return go;
    }
    // Puts a traffic box `side` metres to the car's right (negative: left).
    void Beside(engine::GameObject* traffic, float side) {
        engine::Vector3 p = car->transform()->position();
        traffic->transform()->SetPosition({p.x + side, p.y, p.z});
    }
    void Park(engine::GameObject* traffic) { traffic->transform()->SetPosition({500, 500, 500}); }

    // One frame holding exactly one physics step.
    void Step() { engine->Step(engine::Time::fixedDeltaTime()); }

    // A contact with `other` of the given impact (impulse / 1000).
    void Hit(engine::GameObject* other, float impact) {
        engine::Collision c;
        c.gameObject = other;
        c.impulse = {0, 0, impact * 1000.0f};
        car->OnCollisionEnter(c);
    }

    std::unique_ptr<testsupport::TempDir> caseDir_;
    std::unique_ptr<testsupport::TempDir> assetsDir_;
    std::string previousRoot_;
    std::shared_ptr<const KX_MolvaneProperties> settings;
    KX_GamePlayHandler* gph = nullptr;
    KX_PlayerHandler* car = nullptr;
    engine::VehicleController* vc = nullptr;
    engine::Rigidbody* body = nullptr;
};

}  // namespace race_test
