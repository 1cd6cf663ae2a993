// A career race from the scene load to the score record: the car is spawned in the race scene,
// started, driven at full gas and stopped by the level's distance objective.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/KX_API.h"
#include "scenes/race/RaceScene.h"
#include "tests/game/race/RaceTestRig.h"

namespace race_test {
namespace {

// Stands in for the race camera rig: a main camera that keeps 8 m behind the car, so that the road
// and the traffic, which follow the main camera, move along.
struct ChaseCamera : engine::Behaviour {
    engine::Ref<KX_PlayerHandler> car;
    void LateUpdate() override {
        if (car) transform()->SetPosition(car->transform()->position() + engine::Vector3{0, 3, -8});
    }
};

class RaceEndToEndTest : public RaceTest {
protected:
    void TearDown() override {
        engine::Physics::IgnoreLayerCollision(0, kTrafficLayer, false);
        RaceTest::TearDown();
    }
};

TEST_F(RaceEndToEndTest, CareerRaceEndsByDistanceAndPaysOut) {
    RegisterRaceScene();
    constexpr int kLevel = 6;  // a one-way distance level past the first kilometre
    engine::Prefs::SetInt("gametype", 0);
    engine::Prefs::SetInt("SelectedLVL", kLevel);
    engine::Prefs::SetInt("Complete", kLevel);
    GameData::SetSelectedPlayerCarIndex(0);
    engine::SceneManager::LoadSceneNow(kRaceSceneIndex);

    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->theLevel);
    ASSERT_TRUE(race->theLevel->countDistance);
    const float target = race->theLevel->distanceToCover;
    EXPECT_EQ(race->mode, KX_GamePlayHandler::Mode::TimeAttack);
    // Traffic passes through the car here: this race is about the money road, not the crash rules.
    engine::Physics::IgnoreLayerCollision(0, kTrafficLayer);

    RaceEvents events;
    Frames(1);
    // What the race scene root does: spawn, then start at the end of the countdown, gas pressed.
    race->SpawnCar().Forget();
    ASSERT_TRUE(race->playerCar);
    engine::Ref<KX_PlayerHandler> car = race->playerCar;
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<ChaseCamera>()->car = car;
    race->OnGameStart();
    engine::MobileControls* controls = engine::MobileControls::Current();
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->gasButton);
    controls->gasButton->Press();

    float gameSeconds = 0;
    float lowest = 1e9f, lastZ = car->transform()->position().z;
    bool shifted = false;
    while (gameSeconds < 60 && engine::Time::timeScale() > 0) {
        engine->Step(1.0f / 60.0f);
        gameSeconds += engine::Time::deltaTime();
        if (!car || car->gameOver) continue;
        const engine::Vector3 p = car->transform()->position();
        lowest = std::min(lowest, p.y);
        shifted = shifted || p.z < lastZ - 500;
        lastZ = p.z;
    }
    // The race ended well inside the minute; five real seconds later time stood still.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(car);
    ASSERT_EQ(events.deaths.size(), 1u);
    EXPECT_FALSE(events.deaths[0].failed);
    EXPECT_TRUE(race->hasEnded);

    // The car stayed on the road the whole way, across one shift of the floating origin.
    EXPECT_GT(lowest, 0.0f);
    EXPECT_TRUE(shifted);
    // Distance is what was driven: the origin shift at 1000 m added nothing.
    EXPECT_GE(car->distance, target);
    EXPECT_LT(car->distance, target + 0.05f);
    EXPECT_GT(car->score, 0);

    const auto& sums = events.deaths[0].sums;
    EXPECT_EQ(sums[0], static_cast<int>(std::floor(car->distance * settings->_totalDistanceMoneyMP)));
    EXPECT_EQ(KX_API::GetCurrency(), sums[0] + sums[1] + sums[2] + sums[3]);
    EXPECT_EQ(engine::Prefs::GetInt("currentXP", 0), 130);
    EXPECT_EQ(engine::Prefs::GetInt("Complete", 0), kLevel + 1);
    EXPECT_EQ(events.firstClears, 1);
    EXPECT_EQ(engine::Prefs::GetInt("bestScoreTimeAttack", -1), static_cast<int>(car->score));
    EXPECT_GT(engine::Prefs::GetFloat("totaldrive", 0), 20.0f) << "the drive time is kept for the profile";
}

}  // namespace
}  // namespace race_test
