// The player car's race logic on a test stage: thresholds, near misses, combo, hits, the bomb,
// stuck recovery, pick-ups, distance and the race end with its cash and progress.
#include <gtest/gtest.h>

#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/GameAnalytics.h"
#include "game/foundation/KX_API.h"
#include "tests/game/race/RaceTestRig.h"

namespace race_test {
namespace {

using Side = KX_UIDynamicScoreDisplayer::Side;
using Reason = KX_PlayerHandler::LevelFailedReason;

// Puts the player car through scripted races and checks what its handler counts, raises and pays
// out. A test sets up a race, gives the car a speed and advances time in fixed steps, placing
// traffic boxes beside the car, feeding it hits or raising pick-up events. RaceEvents records the
// events raised on the way, so expectations cover both the car's fields and what listeners are
// told. Set-up order matters: preferences first, then the controller, the car, the race start and
// the speed. Table-driven tests call FreshEngine() for each row, so no score, health or preference
// carries over.
class PlayerHandlerTest : public RaceTest {
protected:
    // A free-play one-way race (or the given mode) with the car started at `kmh`.
    void Race(float kmh, int modeIndex = 0) {
        // Both preferences are written before MakeController() so that the controller starts in
        // the wanted mode: index 3, for example, gives a Bomb race.
        engine::Prefs::SetInt("gametype", 1);
        engine::Prefs::SetInt("SelectedModeIndex", modeIndex);
        MakeController();
        MakeCar();
        StartRace();
        SetSpeed(kmh);
        Step();
    }
    // Passes a traffic box on one side: seen in one step, gone in the next.
    void Pass(engine::GameObject* traffic, float side) {
        Beside(traffic, side);
        Step();
        Park(traffic);
        Step();
    }
    // The thresholds are read from the settings on each call, so a test that overrides them gets
    // its own numbers here, and one that doesn't still works after the balance is tuned.
    float gain() const { return static_cast<float>(settings->_minimumSpeedForGainScore); }
    float high() const { return static_cast<float>(settings->_minimumSpeedForHighSpeed); }
    float hard() const { return static_cast<float>(settings->_minimumCollisionForGameOver); }
};

// ---- enabling ---------------------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, EveryEnableAnnouncesTheCarBeforeItsEngineStartsAndKeepsOneHorn) {
    // The race is not started here: the car is only spawned and enabled again, which is enough to
    // start its engine when a controller exists.
    engine::Prefs::SetInt("gametype", 1);
    MakeController();
    std::vector<bool> engineAtSpawn;
    // The engine state is sampled inside the event itself. Looking at it after the enable would
    // show a running engine whichever of the two came first.
    auto token = KX_PlayerHandler::OnPlayerSpawned.Add(
        [&](KX_PlayerHandler* p) { engineAtSpawn.push_back(p->carController->engineRunning); });
    MakeCar();
    for (int i = 0; i < 2; ++i) {
        car->gameObject()->SetActive(false);
        // The engine is killed while the car is inactive; otherwise it would still be running from
        // the previous enable and the sample at the next spawn event would say nothing about the
        // order.
        vc->KillEngine();
        car->gameObject()->SetActive(true);
    }
    // The callback writes to a local vector by reference, so it has to come off the shared event
    // before the test returns.
    KX_PlayerHandler::OnPlayerSpawned.Remove(token);

    // Three samples: one from MakeCar() and two from the loop's enables.
    EXPECT_EQ(engineAtSpawn, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(vc->engineRunning) << "a race starts the engine";
    // Horn objects are counted by name over all children, inactive ones included, so a second horn
    // added by a later enable would show up as 2.
    int horns = 0;
    for (auto* source : car->GetComponentsInChildren<engine::AudioSource>(true))
        horns += source->gameObject()->name() == "Horn" ? 1 : 0;
    EXPECT_EQ(horns, 1);
    ASSERT_TRUE(car->hornSource);
    EXPECT_TRUE(car->hornSource->loop);
    EXPECT_FALSE(car->hornSource->isPlaying());
    EXPECT_FLOAT_EQ(car->hornSource->spatialBlend, 1);
}

TEST_F(PlayerHandlerTest, OutsideARaceTheEngineStaysOff) {
    MakeCar();  // the garage shows the same cars, with no race controller
    EXPECT_FALSE(vc->engineRunning);
}

// ---- speed thresholds ----------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, ScoreFromTheThresholdNearMissOnlyAboveIt) {
    struct Case {
        float offset;  // from the score threshold, km/h
        bool scores;
        bool nearMiss;
    };
    // Fixed thresholds keep the two apart: the rows run at 71, 72 and 73 km/h, all far below the
    // high speed of 144, so high speed plays no part in the score.
    OverrideSettings({{"_minimumSpeedForGainScore", 72}, {"_minimumSpeedForHighSpeed", 144}});
    // The two limits differ at the threshold itself: score counts from 72 km/h on, a near miss
    // only above it. The middle row is the one that tells "at least" from "more than".
    for (Case c : {Case{-1, false, false}, Case{0, true, false}, Case{1, true, true}}) {
        SCOPED_TRACE(c.offset);
        FreshEngine();
        RaceEvents events;
        Race(gain() + c.offset);
        engine::GameObject* traffic = MakeTraffic("Traffic");
        // 50 steps of 0.02 s make one second of driving, during which score and distance can build
        // up before the pass.
        for (int i = 0; i < 50; ++i)
            Step();
        Pass(traffic, 1.5f);

        EXPECT_EQ(car->score > 0, c.scores) << car->score;
        EXPECT_EQ(car->nearMisses, c.nearMiss ? 1 : 0);
        EXPECT_EQ(events.nearMissPoints.size(), c.nearMiss ? 1u : 0u);
        EXPECT_GT(car->distance, 0.01f) << "distance grows at any speed";
    }
}

TEST_F(PlayerHandlerTest, HighSpeedAndWrongLaneTime) {
    struct Case {
        float kmh;
        int mode;
        float x;
        bool highSpeed;
        bool wrongLane;
    };
    OverrideSettings({{"_minimumSpeedForGainScore", 72}, {"_minimumSpeedForHighSpeed", 144}});
    // With the override this is 144 km/h, so the wrong-lane limit, half of it, is 72. The rows
    // then run at 143, 144, 71 and 72 km/h, one step to each side of both limits.
    const float h = high();
    const Case cases[] = {
        {h - 1, 1, -2, false, true},  // wrong lane from half the high speed on
        {h, 1, -2, true, true},       // both at the threshold
        {h, 1, 2, true, false},       // own side of the road
        {h, 0, -2, true, false},      // one-way races have no wrong lane
        {h * 0.5f - 1, 1, -2, false, false},
        {h * 0.5f, 1, 0, false, true},  // x = 0 counts as the oncoming side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h, mode " << c.mode << ", x " << c.x);
        FreshEngine();
        engine::Prefs::SetInt("gametype", 1);
        engine::Prefs::SetInt("SelectedModeIndex", c.mode);
        MakeController();
        MakeCar({c.x, 1, 0});
        StartRace();
        SetSpeed(c.kmh);
        // One second of steps: a timer that runs ends near 1 and one that doesn't stays at 0, so
        // 0.5 separates them without depending on the exact step in which counting starts.
        for (int i = 0; i < 50; ++i)
            Step();
        EXPECT_EQ(car->highSpeedTotal > 0.5f, c.highSpeed) << car->highSpeedTotal;
        EXPECT_EQ(car->opposideDirectionTotal > 0.5f, c.wrongLane) << car->opposideDirectionTotal;
        EXPECT_EQ(car->highSpeedCurrent > 0, c.highSpeed);
    }
}

// ---- near misses and combo --------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, NearMissPointsGrowWithTheComboUpTo2000) {
    RaceEvents events;
    Race(gain() + 20);
    engine::GameObject* traffic = MakeTraffic("Traffic");
    // Each pass takes two steps, 0.04 s, so all 31 take about 1.2 s and the three-second combo
    // reset can't cut the chain.
    for (int i = 0; i < 31; ++i)
        Pass(traffic, i % 2 ? 1.5f : -1.5f);

    struct Point {
        int combo;
        int points;
    };
    ASSERT_EQ(events.nearMissPoints.size(), 31u);
    // The rows fit combo * 100 / 1.5, cut to a whole number and held between 100 and 2000. Combo 1
    // would give 66 and is raised to 100, combo 4 gives 266.67 and becomes 266, combo 31 would
    // give 2066 and stops at 2000.
    for (Point p : {Point{1, 100}, {2, 133}, {3, 200}, {4, 266}, {29, 1933}, {30, 2000}, {31, 2000}})
        EXPECT_EQ(events.nearMissPoints[p.combo - 1], p.points) << "combo " << p.combo;
    EXPECT_EQ(car->combo, 31);
    EXPECT_EQ(car->maxCombo, 31);
    EXPECT_EQ(car->nearMisses, 31);
}

TEST_F(PlayerHandlerTest, BothSidesInOneStepCountLeftFirst) {
    RaceEvents events;
    Race(gain() + 20);
    engine::GameObject* left = MakeTraffic("TrafficLeft");
    engine::GameObject* right = MakeTraffic("TrafficRight");
    // Both boxes are seen in the same step and leave in the same step, so the order of the two
    // events comes from the handler alone. The order decides the points: the left pass is combo 1
    // with 100, the right one combo 2 with 133.
    Beside(left, -1.5f);
    Beside(right, 1.5f);
    Step();
    Park(left);
    Park(right);
    Step();

    ASSERT_EQ(events.nearMissSides.size(), 2u);
    EXPECT_EQ(events.nearMissSides[0], Side::Left);
    EXPECT_EQ(events.nearMissSides[1], Side::Right);
    EXPECT_EQ(events.nearMissPoints, (std::vector<int>{100, 133}));
}

TEST_F(PlayerHandlerTest, NoNearMissWhileTouchingTraffic) {
    RaceEvents events;
    Race(gain() + 20);
    engine::GameObject* traffic = MakeTraffic("Traffic");
    Beside(traffic, 1.5f);
    Step();
    // The touch comes between the step that sees the box and the step in which it is gone, the
    // moment at which the near miss would otherwise be counted.
    Hit(traffic, 0);  // a touch, too soft to be a hit
    Park(traffic);
    Step();
    EXPECT_TRUE(events.nearMissPoints.empty());
    EXPECT_TRUE(car->isColliding);
}

TEST_F(PlayerHandlerTest, ComboResetsAfterThreeCountedSeconds) {
    Race(gain() + 20);
    engine::GameObject* traffic = MakeTraffic("Traffic");
    Pass(traffic, 1.5f);
    Pass(traffic, 1.5f);
    ASSERT_EQ(car->combo, 2);

    // Time before (or outside) the race does not count towards the reset.
    gph->gameStarted = false;
    for (int i = 0; i < 250; ++i)
        Step();
    EXPECT_EQ(car->combo, 2);
    gph->gameStarted = true;

    // 140 steps are 2.8 s, and the 15 after them bring the total to 3.1 s, just past the limit.
    // The 5 s spent with gameStarted off must not be part of it, or the combo would already be
    // gone here.
    for (int i = 0; i < 140; ++i)
        Step();  // 2.8 s since the last near miss
    EXPECT_EQ(car->combo, 2);
    for (int i = 0; i < 15; ++i)
        Step();
    EXPECT_EQ(car->combo, 0);
    // The reset clears only the running combo; the best one of the race is kept.
    EXPECT_EQ(car->maxCombo, 2);
}

// ---- hits -------------------------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, FiveHardHitsAreSurvivedTheSixthCrashes) {
    RaceEvents events;
    engine::LogCapture log;
    Race(gain() + 20);
    engine::GameObject* traffic = MakeTraffic("Traffic");

    struct Case {
        float impact;
        int healthAfter;
        bool over;
    };
    // A hard hit costs a fixed 15, whatever its force: twice the threshold also takes just 15,
    // from 70 to 55. Five hits bring 100 down to 25, and the next one ends the race instead of
    // lowering the health further.
    const Case sequence[] = {
        {hard() - 1, 100, false},  // below the threshold: nothing
        {hard(), 85, false},      {hard(), 70, false}, {hard() * 2, 55, false},
        {hard(), 40, false},      {hard(), 25, false}, {hard(), 25, true},
    };
    for (const Case& c : sequence) {
        Hit(traffic, c.impact);
        EXPECT_EQ(car->carHealth, c.healthAfter);
        EXPECT_EQ(car->gameOver, c.over);
    }
    // The event carries the health from before the hit, so the list starts at 100 and ends with
    // the 25 at which the car crashed. The soft first hit raises nothing, which leaves six entries
    // for seven calls.
    EXPECT_EQ(events.carHits, (std::vector<int>{100, 85, 70, 55, 40, 25}));
    ASSERT_EQ(events.deaths.size(), 1u);
    EXPECT_EQ(events.deaths[0].reason, Reason::CRASHED);
    EXPECT_TRUE(events.deaths[0].failed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "--------------Current Health--000---"));
    EXPECT_EQ(engine::AudioManager::RequestCount("mission fail sound-9c6840f5-241f-41e4-bbbf-4eddf3fe84a0"),
              1);
}

TEST_F(PlayerHandlerTest, HardHitsBreakTheComboOnlyTrafficCostsHealth) {
    RaceEvents events;
    Race(gain() + 20);
    engine::GameObject* traffic = MakeTraffic("Traffic");
    engine::GameObject* wall = engine::GameObject::Create("Barrier");
    Pass(traffic, 1.5f);
    Pass(traffic, 1.5f);
    ASSERT_EQ(car->combo, 2);

    // A wall hit at the threshold breaks the combo but leaves health alone and raises no hit
    // event; those two belong to traffic.
    Hit(wall, hard());
    EXPECT_EQ(car->combo, 0);
    EXPECT_EQ(car->carHealth, 100);
    EXPECT_TRUE(events.carHits.empty());

    // Hits keep counting after the race ended, as they do before it starts.
    car->GameOver().Forget();
    Hit(traffic, hard());
    EXPECT_EQ(car->carHealth, 85);
}

// ---- bomb mode --------------------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, BombChargeArmsDrainsRefillsAndGoesOff) {
    struct Leg {
        float kmh;
        float seconds;
    };
    struct Case {
        const char* name;
        std::vector<Leg> legs;
        bool armed;
        float charge;
        bool over;
    };
    // The limit is 150 km/h: the bomb arms only above it, and once armed drains at 150 or below
    // and refills above. In the fourth row, 5 s at 150 take 50 from the charge and 2 s at 151 give
    // 10 back, which makes 60. In the fifth, the drain leaves 90, and 10 s of refill would reach
    // 140 but stop at 100.
    const Case cases[] = {
        {"slow, never armed", {{150, 3}}, false, 100, false},
        {"armed, full", {{151, 0.02f}}, true, 100, false},
        {"drains 10 per second", {{151, 0.02f}, {150, 5}}, true, 50, false},
        {"refills 5 per second", {{151, 0.02f}, {150, 5}, {151, 2}}, true, 60, false},
        {"refill stops at 100", {{151, 0.02f}, {150, 1}, {151, 10}}, true, 100, false},
        {"empty after 10 s", {{151, 0.02f}, {150, 10.1f}}, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        RaceEvents events;
        Race(c.legs[0].kmh, 3);
        EXPECT_EQ(gph->mode, KX_GamePlayHandler::Mode::Bomb);
        // Starting one step below zero makes up for the step inside Race(): a first leg of 0.02 s
        // then adds no step of its own.
        float total = -engine::Time::fixedDeltaTime();  // Race() ran the first frame
        for (const Leg& leg : c.legs) {
            SetSpeed(leg.kmh);
            // The total isn't cleared between legs, so what rounding leaves over goes into the
            // next one. The small tolerance keeps a float remainder from adding a whole extra
            // step.
            for (total += leg.seconds; total > 1e-4f; total -= engine::Time::fixedDeltaTime())
                Step();
        }
        EXPECT_EQ(car->bombTriggered, c.armed);
        // One step drains 0.2, so a tolerance of 0.25 allows for a single step more or less.
        EXPECT_NEAR(car->bombHealth, c.charge, 0.25f);
        EXPECT_EQ(car->gameOver, c.over);
        if (c.over) {
            EXPECT_TRUE(body->isKinematic);
            ASSERT_EQ(events.deaths.size(), 1u);
            EXPECT_FALSE(events.deaths[0].failed) << "the bomb ends the race as a success";
        }
    }
}

TEST_F(PlayerHandlerTest, BombModeHitCostsChargeNotHealth) {
    RaceEvents events;
    Race(151, 3);
    engine::GameObject* traffic = MakeTraffic("Traffic");
    const float impact = std::max(hard(), 10.0f);
    Hit(traffic, impact);
    // The charge falls by three times the impact, so a hit of 10 would leave 70. The hit event is
    // still raised, and it carries the car's health of 100, not the charge.
    EXPECT_FLOAT_EQ(car->bombHealth, 100 - 3 * impact);
    EXPECT_EQ(car->carHealth, 100);
    EXPECT_EQ(events.carHits, (std::vector<int>{100}));
}

// ---- stuck recovery -----------------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, StuckOrStrayCarIsPutBackOnTheRoad) {
    struct Case {
        const char* name;
        float kmh;
        engine::Vector3 position;
        bool duel;
        bool kinematic;
        bool started;
        bool reset;
    };
    // The first three rows each break one condition of normal driving: speed, sideways position or
    // height. The last three keep the crawling car of the first row and change one thing that must
    // hold the reset back.
    const Case cases[] = {
        {"crawling", 4, {1.75f, 1, 50}, false, false, true, true},
        {"off the road sideways", 80, {10.5f, 1, 50}, false, false, true, true},
        {"fell off", 80, {1.75f, -11, 50}, false, false, true, true},
        {"driving normally", 80, {1.75f, 1, 50}, false, false, true, false},
        {"duel", 4, {1.75f, 1, 50}, true, false, true, false},
        {"kinematic body", 4, {1.75f, 1, 50}, false, true, true, false},
        {"race not started", 4, {1.75f, 1, 50}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        GameData::SetSelectedGameMode(c.duel ? GameData::GameMode::PVP : GameData::GameMode::CAREER);
        engine::Prefs::SetInt("gametype", 1);
        MakeController();
        MakeCar(c.position);
        body->isKinematic = c.kinematic;
        if (c.started) StartRace();
        SetSpeed(c.kmh);
        // No step runs between SetSpeed() and CheckStatus(), so the speed the handler looks at is
        // written directly.
        car->speed = c.kmh;
        car->CheckStatus();
        engine::Vector3 p = car->transform()->position();
        if (c.reset) {
            // The car goes to the middle of the road, 2 m up and 10 m further on, from z 50 to 60,
            // and gets 20 m/s forward, which is 72 km/h, so it isn't crawling again at once.
            EXPECT_FLOAT_EQ(p.x, 0);
            EXPECT_FLOAT_EQ(p.y, 2);
            EXPECT_FLOAT_EQ(p.z, 60);
            EXPECT_FLOAT_EQ(body->velocity.z, 20);
        } else {
            EXPECT_FLOAT_EQ(p.z, 50);
        }
    }
}

// ---- pick-ups ---------------------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, SpeedUpTwiceWithinFiveSecondsStacksAndUnwinds) {
    Race(100);
    const float base = vc->maxEngineTorque;
    Collectable::OnCollectableCollected.Invoke(Collectable::Type::SPEEDUP);
    Seconds(2, 0.02f);
    Collectable::OnCollectableCollected.Invoke(Collectable::Type::SPEEDUP);
    // Each pick-up multiplies the torque by 20, so two at once give 20 * 20 = 400 times the base.
    EXPECT_FLOAT_EQ(vc->maxEngineTorque, base * 400);
    // This reaches 5.1 s after the first pick-up but only 3.1 s after the second, so just one
    // factor of 20 has been taken off. Another 2 s end the second as well, and the torque must
    // come back to the base value.
    Seconds(3.1f, 0.02f);
    EXPECT_FLOAT_EQ(vc->maxEngineTorque, base * 20);
    Seconds(2, 0.02f);
    EXPECT_FLOAT_EQ(vc->maxEngineTorque, base);
}

TEST_F(PlayerHandlerTest, SlowDownRestartsTheEngineAfterAGameSecond) {
    Race(100);
    vc->StartEngine();
    Collectable::OnCollectableCollected.Invoke(Collectable::Type::SLOWDOWN);
    EXPECT_FALSE(vc->engineRunning);
    EXPECT_FLOAT_EQ(vc->brakeInput, 1);
    EXPECT_TRUE(vc->brakeHold);

    // Stopped time holds the restart back.
    engine::Time::SetTimeScale(0);
    Seconds(3, 0.02f);
    EXPECT_FALSE(vc->engineRunning);
    engine::Time::SetTimeScale(1);
    // The timer needs a full second of running time: the 3 s at time scale 0 count for nothing,
    // and 1.1 s at full speed are enough.
    Seconds(1.1f, 0.02f);
    EXPECT_TRUE(vc->engineRunning);
    EXPECT_FALSE(vc->brakeHold);
}

TEST_F(PlayerHandlerTest, RepairRestoresHealthAndStopsTheSmoke) {
    Race(100);
    auto* smoke =
        engine::GameObject::Create("Smoke", car->transform())->AddComponent<engine::ParticleSystem>();
    car->smokeParticles = smoke;
    car->carHealth = 40;
    // The smoke follows the health in a step, so one is needed after the health is lowered by
    // hand. The repair below needs none: it stops the smoke while its event is being raised.
    Step();
    EXPECT_TRUE(smoke->isPlaying()) << "smoke shows at low health";
    Collectable::OnCollectableCollected.Invoke(Collectable::Type::REPAIR);
    EXPECT_EQ(car->carHealth, 100);
    EXPECT_FALSE(smoke->isPlaying());
}

// ---- distance ---------------------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, DistanceCountsOnlyWhatWasDriven) {
    engine::Prefs::SetInt("gametype", 1);
    MakeController();
    MakeCar({1.75f, 1, 400});  // far from the origin, as after the start cut scene
    StartRace();
    SetSpeed(72);  // 20 m/s
    Step();
    // Distance is in kilometres. Counting from the origin would give 0.4 here, while the one step
    // driven is 0.0004.
    EXPECT_LT(car->distance, 0.001f) << "the start position is not driven distance";

    for (int i = 0; i < 49; ++i)
        Step();
    const float before = car->distance;
    // 49 steps of 0.02 s at 20 m/s are 19.6 m, or 0.0196 km.
    EXPECT_NEAR(before, 0.0196f, 0.0005f);

    // The floating origin moves the world (and the car) back by 1000 m between two frames.
    const engine::Vector3 shift{0, 0, -1000};
    car->transform()->SetPosition(car->transform()->position() + shift);
    // The handler has to be told of the shift before the next step. If the jump were taken for
    // driving, the distance would be off by a whole kilometre instead of growing by the 0.4 m of
    // one step.
    car->OnOriginShifted(shift);
    Step();
    EXPECT_NEAR(car->distance, before + 0.0004f, 0.0002f);
}

// ---- race end ---------------------------------------------------------------------------------------

TEST_F(PlayerHandlerTest, RaceEndCreditsTheFourSumsFromTutorialIndexTwo) {
    for (int tutorial : {0, 1, 2, 5}) {
        SCOPED_TRACE(tutorial);
        FreshEngine();
        UserData::SetTutorialComplete(tutorial);
        RaceEvents events;
        int coinEvents = 0;
        auto token = KX_API::OnPlayerCoinsChanged.Add([&] { ++coinEvents; });
        Race(100);
        // The totals are written after the last step of Race(), so nothing adds to them before the
        // race ends and the sums can be worked out exactly.
        car->distance = 2.5f;
        car->nearMisses = 3;
        car->highSpeedTotal = 10.5f;
        car->opposideDirectionTotal = 4.25f;
        // Fractions are cut off in each sum separately, before they are added: a multiplier of 5,
        // say, would turn 2.5 km into 12, not 12.5.
        const KX_PlayerHandler::Scores expected{
            static_cast<int>(std::floor(2.5f * settings->_totalDistanceMoneyMP)),
            3 * settings->_totalNearMissMoneyMP,
            static_cast<int>(std::floor(10.5f * settings->_totalOverspeedMoneyMP)),
            static_cast<int>(std::floor(4.25f * settings->_totalOppositeDirectionMP)),
        };

        car->GameOver().Forget();
        // Only the first call counts. The second success and the late failure must raise no event,
        // pay nothing and leave hasFailed unset.
        car->GameOver().Forget();
        car->GameFailed(Reason::TIMEOUT);
        KX_API::OnPlayerCoinsChanged.Remove(token);

        ASSERT_EQ(events.deaths.size(), 1u) << "the race ends once";
        EXPECT_EQ(events.deaths[0].sums, expected) << "the sums are raised in the tutorial too";
        EXPECT_EQ(events.deaths[0].reason, Reason::CRASHED) << "a success keeps the default reason";
        EXPECT_FALSE(car->hasFailed);
        const bool credited = tutorial >= 2;
        EXPECT_EQ(KX_API::GetCurrency(),
                  credited ? expected[0] + expected[1] + expected[2] + expected[3] : 0);
        // Each of the four sums is credited on its own, so listeners hear of four changes, not
        // one.
        EXPECT_EQ(coinEvents, credited ? 4 : 0);
        EXPECT_FALSE(vc->canControl);
        EXPECT_FALSE(vc->engineRunning);
    }
}

TEST_F(PlayerHandlerTest, ProgressOnlyForAFirstClearOfACareerLevel) {
    struct Case {
        const char* name;
        int gametype;
        bool trial;
        bool duel;
        bool fail;
        int complete;  // saved before the race
        int completeAfter;
        int firstClears;
        int xp;
    };
    // Level 2 is selected in each row. Saved progress moves only in the first, where it stands at
    // 2 and becomes 3. XP doesn't depend on a first clear: each finished race in the table gives
    // 130, a failed one nothing.
    const Case cases[] = {
        {"first clear", 0, false, false, false, 2, 3, 1, 130},
        {"already cleared", 0, false, false, false, 5, 5, 0, 130},
        {"trial drive", 0, true, false, false, 5, 5, 0, 130},
        {"free play", 1, false, false, false, 1, 1, 0, 130},
        {"duel", 0, false, true, false, 2, 2, 0, 130},
        {"failure", 0, false, false, true, 2, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        engine::GameAnalytics::ClearEvents();
        RaceEvents events;
        engine::Prefs::SetInt("gametype", c.gametype);
        engine::Prefs::SetInt("SelectedLVL", 2);
        engine::Prefs::SetInt("Complete", c.complete);
        UserData::SetTryNow(c.trial);
        GameData::SetSelectedGameMode(c.duel ? GameData::GameMode::PVP : GameData::GameMode::CAREER);
        MakeController(std::vector<LevelSpec>(6));
        MakeCar();
        StartRace();
        if (c.fail)
            car->GameFailed(Reason::TIMEOUT);
        else
            car->GameOver().Forget();
        Frames(2);

        EXPECT_EQ(engine::Prefs::GetInt("Complete", 0), c.completeAfter);
        EXPECT_EQ(events.firstClears, c.firstClears);
        EXPECT_EQ(UserData::LevelCompleted(), c.firstClears > 0);
        if (c.firstClears) {
            EXPECT_EQ(events.completeAtFirstClear, 3) << "the key is written before the event";
        }
        EXPECT_EQ(engine::Prefs::GetInt("currentXP", 0), c.xp);
        const auto& logged = engine::GameAnalytics::events();
        // The progression event goes out for any of the finished races here, also in free play and
        // duels; a failure logs none.
        ASSERT_EQ(logged.size(), c.fail ? 0u : 1u);
        if (!c.fail) {
            EXPECT_EQ(logged[0].status, engine::ProgressionStatus::Complete);
            EXPECT_EQ(logged[0].levels, (std::vector<std::string>{"Highway", "Level2"}));
        }
    }
}

}  // namespace
}  // namespace race_test
