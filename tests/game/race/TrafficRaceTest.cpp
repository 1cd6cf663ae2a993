// A free-play race in the race scene with its traffic: the player car at full gas in its lane for a
// minute, passing and hitting traffic, and the same run again from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/vehicle/MobileControls.h"
#include "game/race/KX_TrafficCar.h"
#include "game/race/KX_TrafficPooling.h"
#include "scenes/race/RaceScene.h"
#include "scenes/race/RoadAndTraffic.h"
#include "tests/game/race/RaceTestRig.h"

namespace {

using namespace engine;

struct RaceRun {
    std::vector<float> trace;  // the car's x, z and speed every half second of game time
    float topSpeed = 0;        // km/h, after the start
    int nearMisses = 0;
    int hits = 0;
    size_t activeTraffic = 0;  // most traffic cars on the road at once
    bool ended = false;
};

class TrafficRaceTest : public race_test::RaceTest {
protected:
    // One race from the scene load: a free-play one-way race with car 5 (220 km/h), started as the
    // race root starts it, gas held.
    RaceRun Run(uint64_t seed) {
        Restart(seed);
        RaceTest::SetUp();
        RegisterRoadAndTraffic();
        RegisterRaceScene();
        Prefs::SetInt("gametype", 1);
        Prefs::SetInt("SelectedModeIndex", 0);
        GameData::SetSelectedPlayerCarIndex(5);
        SceneManager::LoadSceneNow(kRaceSceneIndex);
        // The scene's race camera follows the car; without one, a plain camera rides behind it.
        GameObject* cam = nullptr;
        if (!Camera::main()) {
            cam = GameObject::Create("Chase Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<Camera>();
        }

        RaceRun run;
        race_test::RaceEvents events;
        Frames(1);
        KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
        EXPECT_TRUE(race);
        if (!race) return run;
        race->SpawnCar().Forget();
        Ref<KX_PlayerHandler> player = race->playerCar;
        EXPECT_TRUE(player);
        if (!player) return run;
        race->OnGameStart();
        MobileControls* controls = MobileControls::Current();
        EXPECT_TRUE(controls && controls->gasButton);
        if (controls && controls->gasButton) controls->gasButton->Press();

        float gameSeconds = 0, nextSample = 0;
        while (gameSeconds < 60 && Time::timeScale() > 0 && player) {
            Vector3 p = player->transform()->position();
            if (cam) cam->transform()->SetPosition(p + Vector3{0, 2.5f, -6});
            engine->Step(1.0f / 60);
            gameSeconds += Time::deltaTime();
            if (gameSeconds > 2)
                run.topSpeed = std::max(run.topSpeed, player->speed);  // past the start's 180
            if (KX_TrafficPooling* pool = KX_TrafficPooling::Instance()) {
                size_t active = 0;
                for (auto& c : pool->_trafficCars)
                    active += c && c->gameObject()->activeInHierarchy();
                run.activeTraffic = std::max(run.activeTraffic, active);
            }
            if (gameSeconds >= nextSample) {
                nextSample += 0.5f;
                Vector3 q = player->transform()->position();
                run.trace.insert(run.trace.end(), {q.x, q.z, player->speed});
            }
        }
        run.nearMisses = static_cast<int>(events.nearMissPoints.size());
        run.hits = static_cast<int>(events.carHits.size());
        run.ended = !events.deaths.empty();
        return run;
    }
};

TEST_F(TrafficRaceTest, AMinuteAtFullSpeedInTrafficBringsNearMissesAndHitsAndRepeatsForItsSeed) {
    RaceRun first = Run(7);
    EXPECT_GE(first.topSpeed, 150);  // back up to speed between the hits
    EXPECT_GT(first.activeTraffic, 10u);
    EXPECT_GT(first.nearMisses, 0);
    EXPECT_GT(first.hits, 0);
    ASSERT_GT(first.trace.size(), 30u);
    // The car held its lane: the road's barriers and the stuck recovery never had to act.
    for (size_t i = 0; i < first.trace.size(); i += 3)
        EXPECT_LT(std::abs(first.trace[i]), 6.5f) << i / 3;

    RaceRun again = Run(7);
    EXPECT_EQ(again.trace, first.trace);
    EXPECT_EQ(again.nearMisses, first.nearMisses);
    EXPECT_EQ(again.hits, first.hits);
    EXPECT_EQ(again.ended, first.ended);
}

}  // namespace
