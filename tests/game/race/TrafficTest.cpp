// The traffic pool and the traffic cars: the band kept around the camera, placement and overlap,
// distance keeping, lane changes with signals, crashes with hazard lights, and the pool's life.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "game/race/KX_BoundsExtension.h"
#include "tests/game/race/TrafficTestRig.h"

using namespace engine;
using traffic_test::TrafficTest;

namespace {

// A car with round numbers: a 2 x 1.5 x 4 m body, two lamps of each kind per side and one wheel.
const char* kBoxCar = "Test Box Car";

// SetUp calls this before each test, so the early return keeps an existing registration instead of
// adding the template a second time.
void RegisterBoxCar() {
    if (Prefabs::Find(kBoxCar)) return;
    Prefabs::Register(
        Prefab{kBoxCar, [](GameObject& root) {
                   root.layer = scenes::kTrafficCarLayer;
                   root.AddComponent<Rigidbody>()->mass = 1500;
                   GameObject* body = GameObject::Create("Body", root.transform());
                   auto* box = body->AddComponent<BoxCollider>();
                   // Size and centre put the bottom of the box at y 0 and its ends at z -2 and 2,
                   // so the car's origin lies on the ground under the middle of the body.
                   box->size = {2, 1.5f, 4};
                   box->center = {0, 0.75f, 0};
                   // bodyCollider is left unset here, which is what makes the set-up test exercise
                   // the search for a box among the children.
                   auto* car = root.AddComponent<KX_TrafficCar>();
                   // Positions are relative to the root. With the car facing +z, negative x is its
                   // left side, and z 2 and -2 are the front and rear faces of the body.
                   auto lamp = [&](const char* name, Vector3 p) {
                       GameObject* go = GameObject::Create(name, root.transform());
                       go->transform()->SetLocalPosition(p);
                       return go->AddComponent<Light>();
                   };
                   car->headLights = {lamp("HL", {-0.7f, 0.6f, 2}), lamp("HR", {0.7f, 0.6f, 2})};
                   car->brakeLights = {lamp("BL", {-0.7f, 0.6f, -2}), lamp("BR", {0.7f, 0.6f, -2})};
                   // The front pair comes first, then the rear pair. The hazard light test takes
                   // element 0 as the reference for the other three.
                   car->signalLights = {lamp("SFL", {-0.95f, 0.6f, 2}), lamp("SFR", {0.95f, 0.6f, 2}),
                                        lamp("SRL", {-0.95f, 0.6f, -2}), lamp("SRR", {0.95f, 0.6f, -2})};
                   GameObject* wheel = GameObject::Create("Wheel", root.transform());
                   car->wheelModels = {wheel->transform()};
               }});
}

// Adds the box car and a running race to the traffic stage. MakePool only prepares a pool and the
// cars appear in the next frame, so the tests run a frame before they read _trafficCars.
class TrafficPoolTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        RegisterBoxCar();
    }
    // A race controller that says the race runs.
    void Race(KX_GamePlayHandler::Mode mode = KX_GamePlayHandler::Mode::OneWay) {
        // An existing controller is reused, so a test can call this again with another mode, as
        // the lane direction cases do.
        if (!gph) MakeController();
        gph->mode = mode;
        // The pool places cars only once this is set; a controller made without it leaves them
        // parked at the origin.
        gph->gameStarted = true;
    }
    // Heading in degrees: 0 looks along +z, the way the camera travels, and 180 looks back towards
    // it.
    static float Yaw(const KX_TrafficCar& car) { return car.transform()->eulerAngles().y; }
};

TEST_F(TrafficPoolTest, BuildsTheWholePoolInactiveUnderTheContainerWhenItFirstRuns) {
    MakePool(scenes::TrafficPoolLayout());
    EXPECT_EQ(GameObject::Find("Traffic Container"), nullptr);
    Frames(1);

    ASSERT_TRUE(pool->container);
    EXPECT_EQ(pool->container->name(), "Traffic Container");
    size_t expected = 0;
    // The expected size is the sum of the copies over all entries, so the test follows the layout
    // when entries are added or counts change.
    for (const auto& kind : scenes::TrafficPoolLayout())
        expected += static_cast<size_t>(kind.copies);
    ASSERT_EQ(pool->_trafficCars.size(), expected);
    // In creation order: entry by entry, the copies of one entry together.
    size_t i = 0;
    // The index i runs on across entries: with 2 copies of one kind and 3 of the next, cars 0 and
    // 1 belong to the first and cars 2 to 4 to the second.
    for (const auto& kind : scenes::TrafficPoolLayout()) {
        for (int c = 0; c < kind.copies; ++c, ++i) {
            KX_TrafficCar* car = pool->_trafficCars[i].get();
            ASSERT_TRUE(car);
            EXPECT_EQ(car->gameObject()->name(), kind.prefab + "(Clone)");
            EXPECT_FALSE(car->gameObject()->activeSelf());
            EXPECT_EQ(car->transform()->parent(), pool->container->transform());
            // No race runs yet, so the cars have had no placement and still stand where they were
            // created.
            EXPECT_EQ(car->transform()->position(), Vector3::zero());
        }
    }
}

TEST_F(TrafficPoolTest, SetsUpEachCarWhenItIsCreated) {
    KX_TrafficCar* car = MakeTrafficCar(kBoxCar, {0, 0, 0});
    ASSERT_TRUE(car->rigid);
    EXPECT_EQ(car->rigid->drag, 1);
    EXPECT_EQ(car->rigid->angularDrag, 4);
    EXPECT_EQ(car->rigid->maxAngularVelocity, 2.5f);
    EXPECT_EQ(static_cast<int>(car->rigid->constraints), 84);
    // 50 is the gap a car holds when it has measured nothing ahead; the same value returns after a
    // placement and after the periodic reset.
    EXPECT_EQ(car->distance, 50);
    // _maximumSpeed keeps the template's top speed, because maximumSpeed is drawn anew from it at
    // each placement.
    EXPECT_EQ(car->_maximumSpeed, car->maximumSpeed);

    // The body box was not named on the template: the first box among the children is taken.
    ASSERT_TRUE(car->bodyCollider);
    EXPECT_EQ(car->bodyCollider->gameObject()->name(), "Body");

    // Look-ahead box: from half a body length behind the body centre to 3.5 lengths ahead.
    ASSERT_TRUE(car->triggerCollider);
    BoxCollider* trigger = car->triggerCollider.get();
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_EQ(trigger->gameObject()->name(), "TriggerVolume");
    EXPECT_EQ(trigger->transform()->parent(), car->transform());
    EXPECT_EQ(trigger->transform()->position(), Vector3(0, 0.75f, 0));
    // Derived from the 2 x 1.5 x 4 body: width 2 * 1.5 = 3, the same height, length 4 * 4 = 16.
    // The centre lies 1.5 body lengths ahead, at 6, so the box runs from 6 - 8 = -2 to 6 + 8 = 14.
    EXPECT_EQ(trigger->size, Vector3(3, 1.5f, 16));
    EXPECT_EQ(trigger->center, Vector3(0, 0, 6));
    EXPECT_NEAR(trigger->bounds().min().z, -2, 1e-4);
    EXPECT_NEAR(trigger->bounds().max().z, 14, 1e-4);

    // Direct children on the traffic layer, the look-ahead box on its own layer.
    for (Transform* child : car->transform()->children()) {
        // Only the look-ahead box has a layer of its own, so the collision matrix can treat it
        // apart from the bodies.
        int want = child == trigger->transform() ? LayerMask::NameToLayer("TrafficCarVolume")
                                                 : scenes::kTrafficCarLayer;
        EXPECT_EQ(child->gameObject()->layer, want) << child->gameObject()->name();
    }
    // The argument true includes lamps on inactive objects.
    for (Light* lamp : car->GetComponentsInChildren<Light>(true)) {
        EXPECT_EQ(lamp->renderMode, LightRenderMode::ForceVertex);
        EXPECT_EQ(lamp->cullingMask, 0);
    }
}

TEST_F(TrafficPoolTest, EachCarPlaysItsEngineLoopWhereItIs) {
    // The box car sets no engine sound, so this test takes a template that has one.
    KX_TrafficCar* car = MakeTrafficCar("Traffic Sedan", {1.75f, 0, 40});
    AudioSource* engine = car->engineSoundSource.get();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->gameObject()->name(), "Engine Sound");
    EXPECT_TRUE(engine->transform()->IsChildOf(car->transform()));
    EXPECT_EQ(engine->transform()->position(), car->transform()->position());
    EXPECT_EQ(engine->clip, car->engineSound);
    // A blend of 1 makes the sound fully positional, so the source has to sit on the car and move
    // with it.
    EXPECT_EQ(engine->spatialBlend, 1);
    EXPECT_EQ(engine->minDistance, 2);
    EXPECT_EQ(engine->maxDistance, 5);
    EXPECT_TRUE(engine->loop);
    EXPECT_EQ(engine->pitch, 1.5f);
    // No frame has run since the car was created, so the loop must start as part of its set-up.
    EXPECT_TRUE(engine->isPlaying());
}

TEST_F(TrafficPoolTest, ADuelHasNoTraffic) {
    // The selected mode has to be set before the first frame, because that is when the pool
    // decides whether to build its cars.
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);
    MakePool(scenes::TrafficPoolLayout());
    // The controller runs a one-way race here, yet no cars appear: the selected game mode decides,
    // not the controller's mode.
    Race();
    Frames(3);
    EXPECT_FALSE(pool->container);
    EXPECT_EQ(GameObject::Find("Traffic Container"), nullptr);
    EXPECT_TRUE(pool->_trafficCars.empty());
    // Clearing a pool that built neither cars nor a container must pass without failing, and so
    // must the frame after it.
    pool->DestroyCars();
    Frames(1);
}

TEST_F(TrafficPoolTest, WithoutLaneMarkersThereIsNoTrafficAndAnError) {
    LogCapture log;
    // Three copies are asked for but the list of lanes is empty. The pool then builds nothing at
    // all, not even inactive cars.
    MakePool({{kBoxCar, 3}}, {});
    Race();
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no lane markers"));
    EXPECT_TRUE(pool->_trafficCars.empty());
}

TEST_F(TrafficPoolTest, NothingIsPlacedBeforeTheRaceStarts) {
    MakePool({{kBoxCar, 3}});
    // The controller exists but gameStarted is not set, which separates this case from having no
    // controller.
    MakeController();
    // With the camera at 500 or 5000 the cars at the origin are far behind the 15 m limit, so a
    // running race would move them.
    for (float z : {0.0f, 500.0f, 5000.0f}) {
        SetCameraZ(z);
        Frames(2);
    }
    for (auto& car : pool->_trafficCars) {
        EXPECT_FALSE(car->gameObject()->activeSelf());
        EXPECT_EQ(car->transform()->position(), Vector3::zero());
    }
}

TEST_F(TrafficPoolTest, MovesOnlyCarsOutsideTheBandAroundTheCamera) {
    MakePool({{kBoxCar, 1}});
    // The cars are built before the race starts, so this frame places none of them and the cases
    // begin from a known state.
    Frames(1);
    Race();
    KX_TrafficCar* car = pool->_trafficCars[0].get();
    car->gameObject()->SetActive(true);
    SetCameraZ(0);
    // With the camera at 0 the band runs from -15 to 400, both ends included. A car at -15 or 400
    // stays, and one a centimetre further out is moved.
    struct Case {
        float z;
        bool moved;
    } cases[] = {{-15.0f, false}, {-15.01f, true}, {400.0f, false},
                 {400.01f, true}, {0, false},      {-14.5f, false}};
    for (const Case& c : cases) {
        car->transform()->SetPosition({1.75f, 0, c.z});
        pool->AnimateTraffic();
        float z = car->transform()->position().z;
        if (c.moved) {
            // A moved car lands 300 to 374 m ahead, inside the 400 m limit, so the next pass does
            // not move it again.
            EXPECT_GE(z, 300) << c.z;
            EXPECT_LE(z, 374) << c.z;
        } else {
            EXPECT_EQ(z, c.z);
        }
    }
}

TEST_F(TrafficPoolTest, PlacesCarsInALaneAheadFacingTheWayOfTheirLane) {
    // Only a two-way race has oncoming lanes, and those are the lanes at x 0 or less: x 0 itself
    // counts as oncoming. In the other modes a lane at -3 or 0 still faces forward.
    struct Case {
        KX_GamePlayHandler::Mode mode;
        float laneX;
        float yaw;
    } cases[] = {
        {KX_GamePlayHandler::Mode::TwoWay, -3, 180},   {KX_GamePlayHandler::Mode::TwoWay, 0, 180},
        {KX_GamePlayHandler::Mode::TwoWay, 3, 0},      {KX_GamePlayHandler::Mode::OneWay, -3, 0},
        {KX_GamePlayHandler::Mode::TimeAttack, -3, 0}, {KX_GamePlayHandler::Mode::Bomb, 0, 0},
    };
    MakeController();
    for (const Case& c : cases) {
        // With a single marker the random choice of lane can only be 0, which makes x and yaw
        // predictable.
        MakePool({{kBoxCar, 1}}, {c.laneX});
        Frames(1);
        // The mode is set after the cars are built, so the heading must be worked out at placement
        // and not at creation.
        Race(c.mode);
        SetCameraZ(250);
        KX_TrafficCar& car = *pool->_trafficCars[0];
        pool->ReAlignTraffic(car);
        EXPECT_TRUE(car.gameObject()->activeSelf());
        EXPECT_EQ(car.currentLine, 0);
        EXPECT_EQ(car.transform()->position().x, c.laneX);
        EXPECT_NEAR(Yaw(car), c.yaw, 1e-3) << "mode " << static_cast<int>(c.mode) << " x " << c.laneX;
        // Cars and pool go before the next case, and the frame lets the destruction take effect,
        // so the next pool does not meet the old one.
        pool->DestroyCars();
        Destroy(pool->gameObject());
        Frames(1);
    }
}

TEST_F(TrafficPoolTest, DrawsLanesAndDistancesOverTheirWholeRange) {
    MakePool({{kBoxCar, 1}});
    Frames(1);
    Race();
    SetCameraZ(1000);
    KX_TrafficCar& car = *pool->_trafficCars[0];
    std::vector<int> lanes(4, 0);
    // Both start outside the range that can be drawn, so the first placement replaces them.
    int lo = 1000, hi = 0;
    // There are 75 whole distances from 300 to 374. With an even draw each end comes up about 27
    // times in 2000, so missing one is next to impossible.
    for (int i = 0; i < 2000; ++i) {
        pool->ReAlignTraffic(car);
        int ahead = static_cast<int>(car.transform()->position().z - 1000);
        lo = std::min(lo, ahead);
        hi = std::max(hi, ahead);
        // A fatal check, because the index is used on the arrays just below.
        ASSERT_GE(car.currentLine, 0);
        ASSERT_LT(car.currentLine, 4);
        ++lanes[static_cast<size_t>(car.currentLine)];
        EXPECT_EQ(car.transform()->position().x, scenes::kLaneX[car.currentLine]);
        // The bounds refer to _maximumSpeed, the template's value. After 2000 placements the speed
        // is still within 1 to 1.5 times it, so the draws do not build on one another.
        EXPECT_GE(car.maximumSpeed, car._maximumSpeed);
        EXPECT_LE(car.maximumSpeed, car._maximumSpeed * 1.5f);
    }
    EXPECT_EQ(lo, 300);
    EXPECT_EQ(hi, 374);
    // An even draw gives about 500 per lane; 300 leaves wide room for chance and still catches a
    // lane that is rarely chosen.
    for (int n : lanes)
        EXPECT_GT(n, 300);
}

TEST_F(TrafficPoolTest, ContainBoundsTestsTheTargetPointNearestTheOrigin) {
    GameObject* origin = GameObject::Create("Origin");
    // Bounds are given as centre and half size, so the look-ahead box spans x -1.5 to 1.5 and z -2
    // to 14. For the first target, z 8 to 12, the point nearest the origin is z 8, which is
    // inside. For the second it is z 18, which is not.
    struct Case {
        Vector3 at;
        Bounds bounds, target;
        bool contains;
    } cases[] = {
        {{0, 0, 0}, {{0, 0, 6}, {1.5f, 1, 8}}, {{0, 0, 10}, {1, 1, 2}}, true},     // inside, ahead
        {{0, 0, 0}, {{0, 0, 6}, {1.5f, 1, 8}}, {{0, 0, 20}, {1, 1, 2}}, false},    // beyond the box
        {{0, 0, 0}, {{0, 0, 6}, {1.5f, 1, 8}}, {{3.5f, 0, 6}, {1, 1, 2}}, false},  // in the next lane
        {{0, 0, 0}, {{0, 0, 6}, {1.5f, 1, 8}}, {{2.5f, 0, 6}, {1, 1, 2}}, true},   // edges just touch
        // The boxes overlap, but the point of the target nearest the origin lies beyond the box.
        {{0, 0, 50}, {{0, 0, 6}, {1.5f, 1, 8}}, {{0, 0, 19}, {1, 1, 11}}, false},
    };
    for (const Case& c : cases) {
        origin->transform()->SetPosition(c.at);
        // In the touching case the nearest x is 2.5 - 1 = 1.5, exactly on the edge, and that
        // counts as inside. In the last case the origin at 50 is nearest to z 30, past the end at
        // 14.
        EXPECT_EQ(KX_BoundsExtension::ContainBounds(*origin->transform(), c.bounds, c.target), c.contains)
            << c.target.center.x << " " << c.target.center.z;
    }
}

TEST_F(TrafficPoolTest, ACarPlacedOnAnotherIsParkedUntilTheCameraHasPassedIt) {
    MakePool({{kBoxCar, 2}}, {1.75f});  // one lane: every placement is in it
    Frames(1);
    Race();
    SetCameraZ(0);
    KX_TrafficCar& first = *pool->_trafficCars[0];
    KX_TrafficCar& second = *pool->_trafficCars[1];
    // The second car is still inactive, so nothing stands in the way of the first and it must come
    // out active.
    pool->ReAlignTraffic(first);
    ASSERT_TRUE(first.gameObject()->activeSelf());
    float firstZ = first.transform()->position().z;

    // Draw places for the second car until one lands on the first.
    bool parked = false;
    // Even with the first car at an end of the range, 17 of the 75 distances lie within 16 m of
    // it, so 200 draws practically always find an overlap.
    for (int i = 0; i < 200 && !parked; ++i) {
        pool->ReAlignTraffic(second);
        float dz = std::fabs(second.transform()->position().z - firstZ);
        parked = !second.gameObject()->activeSelf();
        // Both boxes run from z - 2 to z + 14, so they meet when the cars are at most 16 m apart,
        // touching included.
        EXPECT_EQ(parked, dz <= 16) << "gap " << dz;  // two 16 m look-ahead boxes in one lane
    }
    ASSERT_TRUE(parked);
    float parkedZ = second.transform()->position().z;

    // With the first car out of the way the next placement of the second cannot overlap it, so it
    // has to come back active.
    first.gameObject()->SetActive(false);
    // The parked car is 14.9 m behind, still inside the band. It stays parked although nothing
    // overlaps it any more: only a new placement wakes it.
    SetCameraZ(parkedZ + 14.9f);
    pool->AnimateTraffic();
    EXPECT_FALSE(second.gameObject()->activeSelf());
    EXPECT_EQ(second.transform()->position().z, parkedZ);

    SetCameraZ(parkedZ + 15.1f);
    pool->AnimateTraffic();
    EXPECT_TRUE(second.gameObject()->activeSelf());
    EXPECT_GE(second.transform()->position().z, parkedZ + 15.1f + 300);
}

// A full pool along a camera driving at 180 km/h: every car stays in the band, passed cars come
// back ahead, and no car is ever placed on another.
TEST_F(TrafficPoolTest, TrafficStaysAheadIsRecycledAndNeverSpawnsOverlapping) {
    MakePool(scenes::TrafficPoolLayout());
    Frames(1);
    Race();
    // 50 m/s is 180 km/h; 2400 frames of 1/60 s make 40 s, or 2 km of road.
    const float speed = 50, dt = 1.0f / 60;
    std::vector<float> lastZ(pool->_trafficCars.size(), 0);
    int placements = 0;
    float z = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        z += speed * dt;
        // The camera moves before the step, so the pool works with this frame's position and the
        // limits below can be checked against z.
        SetCameraZ(z);
        engine->Step(dt);
        auto active = ActiveCars();
        for (size_t i = 0; i < pool->_trafficCars.size(); ++i) {
            KX_TrafficCar* car = pool->_trafficCars[i].get();
            float cz = car->transform()->position().z;
            // Driving moves a car far less than 100 m in a frame, while a car brought from 15 m
            // behind to at least 300 m ahead jumps 315 m or more.
            bool placed = cz > lastZ[i] + 100;
            // Updated before inactive cars are skipped, so a later jump is measured from where a
            // parked car really stood.
            lastZ[i] = cz;
            if (!car->gameObject()->activeInHierarchy()) continue;
            // The rear limit gets one frame of camera travel as slack, 50 / 60 or about 0.83 m.
            ASSERT_GE(cz, z - 15 - speed * dt) << "frame " << frame;
            ASSERT_LE(cz, z + 400) << "frame " << frame;
            if (!placed) continue;
            ++placements;
            // Compares the bodies and not the longer look-ahead boxes, since it is the bodies that
            // must not overlap.
            Bounds mine = car->bodyCollider->bounds();
            for (KX_TrafficCar* other : active) {
                if (other != car) {
                    ASSERT_FALSE(mine.Intersects(other->bodyCollider->bounds())) << "frame " << frame;
                }
            }
        }
    }
    size_t n = pool->_trafficCars.size();
    // A car that stood still would be passed after at most 374 + 15 = 389 m, about five times in 2
    // km. The cars drive on, so three placements per car on average are asked for.
    EXPECT_GT(placements, static_cast<int>(n) * 3);  // 2 km: the pool went round several times
    // Cars parked for an overlap are inactive, so the test asks for more than half of the pool and
    // not for all of it.
    EXPECT_GT(ActiveCars().size(), n / 2);
}

TEST_F(TrafficPoolTest, DesiredSpeedAndLampsFollowTheGapAhead) {
    // The factor is (gap - 10) / 50 held between 0 and 1: gap 30 gives 0.4, gap 50 gives 0.8, and
    // gap 5 would be negative and gives 0. Braking starts strictly below 50. Brake lamps shine at
    // 1 while braking, and otherwise at 0.6 by night and 0 by day.
    struct Case {
        float gap;
        bool night;
        float speedFactor;
        float brakeLamp;
    } cases[] = {
        {5, false, 0, 1},  {10, false, 0, 1},  {30, false, 0.4f, 1}, {50, false, 0.8f, 0},
        {60, false, 1, 0}, {100, false, 1, 0}, {30, true, 0.4f, 1},  {50, true, 0.8f, 0.6f},
    };
    KX_TrafficCar* car = MakeTrafficCar(kBoxCar, {0, 0, 0});
    car->maximumSpeed = 20;
    for (const Case& c : cases) {
        car->distance = c.gap;
        car->headlightsOn = c.night;
        // Both updates are called by hand, so no engine step comes between setting the gap and
        // reading the result.
        car->FixedUpdate();
        car->Update();
        EXPECT_NEAR(car->desiredSpeed, 20 * c.speedFactor, 1e-4) << "gap " << c.gap;
        EXPECT_EQ(car->brakingOn, c.gap < 50);
        for (auto& lamp : car->brakeLights)
            EXPECT_FLOAT_EQ(lamp->intensity, c.brakeLamp) << "gap " << c.gap;
        for (auto& lamp : car->headLights)
            EXPECT_FLOAT_EQ(lamp->intensity, c.night ? 1 : 0);
    }
}

TEST_F(TrafficPoolTest, ACarWithNothingAheadAimsAtFourFifthsOfItsTopSpeed) {
    KX_TrafficCar* car = MakeTrafficCar(kBoxCar, {1.75f, 0, 0});
    car->maximumSpeed = 20;
    Seconds(5);
    // The gap stays at 50, so the target is 20 * (50 - 10) / 50 = 16.
    EXPECT_FLOAT_EQ(car->desiredSpeed, 16);
    EXPECT_FALSE(car->brakingOn);
    // Its drag holds it somewhat below that; it drives straight on at a steady pace.
    float v = car->rigid->velocity.z;
    Seconds(1);
    EXPECT_NEAR(car->rigid->velocity.z, v, 0.01f);
    EXPECT_GT(v, 10);
    EXPECT_NEAR(car->transform()->position().x, 1.75f, 1e-4);
    // The gap measured behind another car is reset every 4 s, so the speed comes back.
    car->distance = 30;
    // 4.1 s is longer than the reset period, so a reset falls into it wherever the clock stood.
    Seconds(4.1f);
    EXPECT_EQ(car->distance, 50);
}

// Runs single lane changes with a car made outside the pool. The pool is there for its lane
// markers and holds no cars of its own.
class TrafficLaneTest : public TrafficPoolTest {
protected:
    struct Run {
        int finalLane;
        KX_TrafficCar::ChangingLines finalState;
        // Set when a signal was on in a step that ended with the change still under way; a request
        // dropped within its first step leaves it false.
        bool signalledOnTheWay;
        float x;
    };
    // A car in `lane` asked to change lane; runs until it is straight again or `seconds` passed.
    Run Change(std::vector<float> lanes, int lane, KX_TrafficCar::ChangingLines request,
               KX_GamePlayHandler::Mode mode = KX_GamePlayHandler::Mode::OneWay, bool crashed = false,
               float seconds = 8) {
        // The cars find the pool through its cached instance: the pool of an earlier case goes first.
        if (pool) DestroyImmediate(pool->gameObject());
        // The earlier car must be gone at once, since the new one may start in the same place.
        if (last_) DestroyImmediate(last_.get());
        MakePool({}, lanes);
        Race(mode);
        // Clamped only to find a place for the car; currentLine below gets the raw index. Lane 3
        // with two markers stands at marker 1 but still claims lane 3.
        int clamped = std::clamp(lane, 0, static_cast<int>(lanes.size()) - 1);
        KX_TrafficCar* car = MakeTrafficCar(kBoxCar, {lanes[static_cast<size_t>(clamped)], 0, 0});
        car->maximumSpeed = 20;
        car->currentLine = lane;
        car->changingLines = request;
        car->crashed = crashed;
        last_ = car->gameObject();
        Run run{0, request, false, 0};
        SignalsWhileChanging = KX_TrafficCar::SignalsOn::Off;
        // The physics runs 50 steps a second, so the default 8 s are 400 steps at most.
        for (int step = 0; step < static_cast<int>(seconds * 50); ++step) {
            Step();
            if (car->changingLines != KX_TrafficCar::ChangingLines::Straight &&
                car->signalsOn != KX_TrafficCar::SignalsOn::Off) {
                run.signalledOnTheWay = true;
                SignalsWhileChanging = car->signalsOn;
            }
            if (car->changingLines == KX_TrafficCar::ChangingLines::Straight) break;
        }
        run.finalLane = car->currentLine;
        run.finalState = car->changingLines;
        run.x = car->transform()->position().x;
        // This asks something only of an uncrashed car that is straight again: its signals must be
        // off. Otherwise the expected value is the car's own.
        EXPECT_EQ(car->signalsOn, crashed ? car->signalsOn
                                          : (run.finalState == KX_TrafficCar::ChangingLines::Straight
                                                 ? KX_TrafficCar::SignalsOn::Off
                                                 : car->signalsOn));
        return run;
    }
    // The last signal seen during a change. Change clears it at the start, so read it before the
    // next call.
    KX_TrafficCar::SignalsOn SignalsWhileChanging = KX_TrafficCar::SignalsOn::Off;
    Ref<GameObject> last_;
};

TEST_F(TrafficLaneTest, ChangesLaneWithItsSignalUntilItReachesTheNextLane) {
    using CL = KX_TrafficCar::ChangingLines;
    using S = KX_TrafficCar::SignalsOn;
    std::vector<float> four{scenes::kLaneX[0], scenes::kLaneX[1], scenes::kLaneX[2], scenes::kLaneX[3]};
    struct Case {
        int lane;
        CL request;
        int finalLane;
        S signal;
    } cases[] = {{1, CL::Right, 2, S::Right},
                 {2, CL::Left, 1, S::Left},
                 {0, CL::Right, 1, S::Right},
                 {3, CL::Left, 2, S::Left}};
    for (const Case& c : cases) {
        Run run = Change(four, c.lane, c.request);
        EXPECT_EQ(run.finalState, CL::Straight);
        EXPECT_EQ(run.finalLane, c.finalLane) << "from lane " << c.lane;
        EXPECT_TRUE(run.signalledOnTheWay);
        EXPECT_EQ(SignalsWhileChanging, c.signal);
        // The run stops in the step that ends the change, when the car may still be a little short
        // of the marker.
        EXPECT_NEAR(run.x, four[static_cast<size_t>(c.finalLane)], 0.5f);
    }
}

TEST_F(TrafficLaneTest, DropsRequestsPastTheEdgeLanesOfAnyNumberOfMarkers) {
    using CL = KX_TrafficCar::ChangingLines;
    struct Case {
        std::vector<float> lanes;
        int lane;
        CL request;
        int finalLane;
    } cases[] = {
        {{-5.25f, -1.75f, 1.75f, 5.25f}, 3, CL::Right, 3},
        {{-5.25f, -1.75f, 1.75f, 5.25f}, 0, CL::Left, 0},
        {{-1.75f, 1.75f}, 1, CL::Right, 1},
        {{-1.75f, 1.75f}, 3, CL::Right, 1},  // a lane index past the markers reads as the last lane
        {{1.75f}, 0, CL::Left, 0},
        {{1.75f}, 0, CL::Right, 0},
    };
    for (const Case& c : cases) {
        Run run = Change(c.lanes, c.lane, c.request);
        // A dropped request puts the car back to Straight, unlike the blocked requests in the next
        // test, which stay pending.
        EXPECT_EQ(run.finalState, CL::Straight);
        EXPECT_EQ(run.finalLane, c.finalLane);
        EXPECT_FALSE(run.signalledOnTheWay);
    }
}

TEST_F(TrafficLaneTest, OncomingTrafficAndCrashedCarsNeverChangeLane) {
    using CL = KX_TrafficCar::ChangingLines;
    std::vector<float> four{scenes::kLaneX[0], scenes::kLaneX[1], scenes::kLaneX[2], scenes::kLaneX[3]};
    // The car faces +z in both cases, so in the first one it is the two-way mode that blocks the
    // change and not the heading.
    struct Case {
        KX_GamePlayHandler::Mode mode;
        bool crashed;
    } cases[] = {{KX_GamePlayHandler::Mode::TwoWay, false}, {KX_GamePlayHandler::Mode::OneWay, true}};
    for (const Case& c : cases) {
        Run run = Change(four, 1, CL::Right, c.mode, c.crashed, 3);
        // The request is neither carried out nor dropped, so the loop in Change runs its full 3 s
        // and the car must not drift sideways in that time.
        EXPECT_EQ(run.finalState, CL::Right);
        EXPECT_EQ(run.finalLane, 1);
        EXPECT_NEAR(run.x, four[1], 1e-3);
    }
}

// A car changing into a lane with a slower truck ahead slows down behind it instead of running
// into it, and settles at the truck's speed.
TEST_F(TrafficLaneTest, ALaneChangeKeepsTheGapToTheCarAhead) {
    MakePool({});
    Race();
    // The truck starts 25 m ahead in the target lane with a much lower top speed, so the car has
    // to close in on it.
    KX_TrafficCar* truck = MakeTrafficCar("Traffic Truck", {scenes::kLaneX[2], 0, 25});
    truck->maximumSpeed = 8;
    KX_TrafficCar* car = MakeTrafficCar("Traffic Sedan", {scenes::kLaneX[1], 0, 0});
    car->maximumSpeed = 20;
    car->changingLines = KX_TrafficCar::ChangingLines::Right;
    car->currentLine = 1;
    // The distance between centres at which the bodies meet, half of each length: bodies of 4 and
    // 8 m would touch at 6 m.
    const float touching = (truck->bodyCollider->size.value().z + car->bodyCollider->size.value().z) * 0.5f;
    float closest = 1e9f, carRun = 0, truckRun = 0;
    bool sawTruck = false;
    const int steps = 50 * 40;
    for (int step = 0; step < steps; ++step) {
        Step();
        float gap = truck->transform()->position().z - car->transform()->position().z;
        closest = std::min(closest, gap);
        sawTruck |= car->distance < 50;
        // Stores the halfway position with a minus sign; adding the final position after the loop
        // leaves the distance of the second half. From 100 to 240 that is -100 + 240 = 140. The
        // first half, with the lane change and the braking, stays out of it.
        if (step == steps / 2) {
            carRun = -car->transform()->position().z;
            truckRun = -truck->transform()->position().z;
        }
    }
    carRun += car->transform()->position().z;
    truckRun += truck->transform()->position().z;
    EXPECT_EQ(car->currentLine, 2);
    EXPECT_TRUE(sawTruck);
    EXPECT_FALSE(car->crashed);
    EXPECT_FALSE(truck->crashed);
    EXPECT_GT(closest, touching + 2) << "the car came within " << closest - touching << " m of the truck";
    // Following, it covers what the truck covers (it neither falls back nor closes in).
    EXPECT_NEAR(carRun / truckRun, 1, 0.1f);
}

TEST_F(TrafficPoolTest, AHitAfterTheSpawnProtectionCrashesTheCarWithHazardLights) {
    KX_TrafficCar* car = MakeTrafficCar(kBoxCar, {1.75f, 0, 0});
    // An empty collision is enough, so the crash does not depend on what was hit or how hard.
    Collision hit;
    Seconds(0.3f);
    car->OnCollisionEnter(hit);
    EXPECT_FALSE(car->crashed) << "hit within 0.5 s of being placed";

    Seconds(0.4f);
    car->OnCollisionEnter(hit);
    ASSERT_TRUE(car->crashed);
    EXPECT_EQ(car->signalsOn, KX_TrafficCar::SignalsOn::All);

    // All four signal lamps blink once a second, lit for the first half. The blink clock restarts
    // between two lamps, so for one frame a second the lamps after the first run a frame ahead.
    int frames = 0, lit = 0, changes = 0, together = 0;
    float last = car->signalLights[0]->intensity;
    // 180 frames are 3 s, so lamp 0 should be lit for about 90 frames and change six times, twice
    // a second.
    for (; frames < 180; ++frames) {
        Frames(1);
        bool same = true;
        for (auto& lamp : car->signalLights)
            same &= lamp->intensity == car->signalLights[0]->intensity;
        together += same;
        float now = car->signalLights[0]->intensity;
        lit += now > 0;
        changes += now != last;
        last = now;
    }
    EXPECT_NEAR(lit, 90, 3);
    EXPECT_NEAR(changes, 6, 1);
    // One frame a second out of step makes three, and one more is allowed for where the window
    // happens to start.
    EXPECT_GE(together, 180 - 4);
}

TEST_F(TrafficPoolTest, ACarRammedFromBehindStopsWithItsHazardsOnUntilItIsMovedAhead) {
    MakePool({{kBoxCar, 1}}, {1.75f});
    Frames(1);
    Race();
    // Placement is 300 to 374 m ahead of the camera, so the car starts at z 0 to 74.
    SetCameraZ(-300);
    KX_TrafficCar& car = *pool->_trafficCars[0];
    pool->ReAlignTraffic(car);
    // Two seconds also let the 0.5 s spawn protection run out; without that the hit below would be
    // ignored.
    Seconds(2);
    ASSERT_FALSE(car.crashed);
    ASSERT_GT(car.rigid->velocity.z, 5);

    // The race rig's player car comes from behind at 30 m/s more.
    Vector3 p = car.transform()->position();
    MakeCar({p.x, 1.0f, p.z - 8});
    // Closing at 30 m/s from 8 m behind takes less than 0.27 s, well within the 50 steps, or 1 s,
    // that the loop allows.
    body->velocity = {0, 0, car.rigid->velocity.z + 30};
    for (int i = 0; i < 50 && !car.crashed; ++i)
        Step();
    ASSERT_TRUE(car.crashed);
    EXPECT_EQ(car.signalsOn, KX_TrafficCar::SignalsOn::All);
    // The local traffic car hides the fixture's player car, hence this->. With the player car gone
    // nothing keeps pushing the wreck.
    Destroy(this->car->gameObject());

    Seconds(6);
    EXPECT_LT(car.rigid->velocity.magnitude(), 0.5f);
    EXPECT_LT(car.desiredSpeed, 0.5f);

    // Placement is what repairs a crashed car: it clears the crash, the signals, any lane request,
    // the velocity and the measured gap together.
    pool->ReAlignTraffic(car);
    EXPECT_FALSE(car.crashed);
    EXPECT_EQ(car.signalsOn, KX_TrafficCar::SignalsOn::Off);
    EXPECT_EQ(car.changingLines, KX_TrafficCar::ChangingLines::Straight);
    EXPECT_EQ(car.rigid->velocity, Vector3::zero());
    EXPECT_EQ(car.distance, 50);
    EXPECT_EQ(car.spawnProtection, 0);
}

TEST_F(TrafficPoolTest, DestroyCarsEmptiesThePoolAndKeepsTheContainer) {
    MakePool({{kBoxCar, 3}});
    Frames(1);
    Race();
    // Leaves an empty reference in the middle of the list, which DestroyCars has to step over.
    Destroy(pool->_trafficCars[1]->gameObject());  // gone by other means first
    Frames(1);
    // References and not raw pointers: they read as empty once their object is destroyed, which
    // the check after the next frame relies on.
    std::vector<Ref<GameObject>> cars;
    for (auto& c : pool->_trafficCars)
        cars.emplace_back(c ? c->gameObject() : nullptr);

    pool->DestroyCars();
    EXPECT_TRUE(pool->_trafficCars.empty());
    Frames(1);
    for (auto& c : cars)
        EXPECT_FALSE(c);
    EXPECT_TRUE(pool->container);
    // The camera is now far past anything placed earlier. An empty container shows that the pool
    // neither places nor rebuilds cars.
    SetCameraZ(10000);
    Frames(2);  // and the pool does nothing afterwards
    EXPECT_EQ(pool->container->transform()->childCount(), 0);
}

}  // namespace
